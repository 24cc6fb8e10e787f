// hexlor-demo-data DIR: writes two small original game installations for trying Hexlor.
#include <cstring>
#include <iostream>

#include "demo/installation.h"

// With exactly one argument that is --help or -h, prints the usage to stdout and exits 0. Any
// other argument count, or a failed write, prints to stderr and exits 2.
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << "usage: hexlor-demo-data DIR\n"
                 "Writes DIR/ashvale2 and DIR/ashvale1, two small game installations drawn by\n"
                 "this program. DIR must not exist or be an empty folder.\n";
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: hexlor-demo-data DIR\n";
    return 2;
  }
  std::string error;
  if (!hexlor::demo::WriteDemoData(argv[1], error)) {
    std::cerr << "hexlor-demo-data: " << error << '\n';
    return 2;
  }
  return 0;
}
