#pragma once

#include "cli/arguments.h"
#include "cli/cli.h"

// The subcommands of hexlor-cli. Each gets its parsed words, with the count of positional
// words already checked, and answers the exit status.
namespace hexlor::cli {

int DatList(const Arguments& args, Context& context);
int DatExtract(const Arguments& args, Context& context);
int DatPack(const Arguments& args, Context& context);
int Resolve(const Arguments& args, Context& context);
int Frm(const Arguments& args, Context& context);
int Pro(const Arguments& args, Context& context);
int Lst(const Arguments& args, Context& context);
int WorkspaceCommand(const Arguments& args, Context& context);
int Info(const Arguments& args, Context& context);
int Objects(const Arguments& args, Context& context);
int Check(const Arguments& args, Context& context);
int Roundtrip(const Arguments& args, Context& context);
int NewMap(const Arguments& args, Context& context);
int Render(const Arguments& args, Context& context);

}  // namespace hexlor::cli
