/*
 * Shows a modal one-button message box for the UserPrompts interface, with its Qt icon chosen from
 * the PromptIcon.
 */
#include "gui/app/qt_prompts.h"

#include <QMessageBox>

namespace hexlor {

void QtUserPrompts::ShowMessage(const std::string& text, const std::string& caption,
                                PromptIcon icon) {
  const QMessageBox::Icon kind = icon == PromptIcon::kError     ? QMessageBox::Critical
                                 : icon == PromptIcon::kWarning ? QMessageBox::Warning
                                                                : QMessageBox::Information;
  // Caption and text are decoded from the local 8-bit encoding rather than from UTF-8.
  QMessageBox box(kind, QString::fromLocal8Bit(caption.c_str()),
                  QString::fromLocal8Bit(text.c_str()), QMessageBox::Ok, owner_);
  box.exec();
}

}  // namespace hexlor
