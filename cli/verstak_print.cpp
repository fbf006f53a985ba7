// verstak-print: prints text files from a shell or a pipe with the
// program's fonts and composer, on a machine whose console has no screen.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/print_options.h"
#include "cli/print_run.h"
#include "setting_table/version.h"

namespace {

constexpr const char* kProgram = "verstak-print";
constexpr int kBadOption = 2;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  cli::PrintRequest request;
  std::string error;
  switch (cli::ParsePrintOptions(arguments, request, error)) {
    case cli::ParseResult::kHelp:
      std::fputs(cli::PrintUsage().c_str(), stdout);
      return 0;
    case cli::ParseResult::kVersion:
      std::printf("verstak-print %s\n", kProgramVersion);
      return 0;
    case cli::ParseResult::kError:
      std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
      return kBadOption;
    case cli::ParseResult::kPrint:
      break;
  }
  return cli::RunPrintRequest(request, kProgram, cli::MachineKind::kConfigured, kProgram, kProgram);
}
