#include <functional>

#include "platform/config/host_paths.h"
#include "platform/machine.h"
#include "platform/ports/sinks.h"

namespace platform {
namespace {

VirtualSinkFactory& Factory() {
  static VirtualSinkFactory factory;
  return factory;
}

}  // namespace

void SetVirtualSinkFactory(VirtualSinkFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<PrinterSink> MakeSink(const std::string& spec, int printer, std::string& error) {
  error.clear();
  const auto colon = spec.find(':');
  const std::string kind = spec.substr(0, colon);
  const std::string rest = colon == std::string::npos ? "" : spec.substr(colon + 1);
  if (colon == std::string::npos || rest.empty()) {
    error = "\"" + spec +
            "\" is not a printer (virtual:DIR, file:PATH, device:PATH or command:PROGRAM ARGS...)";
    return nullptr;
  }
  if (kind == "virtual") {
    const std::string folder = config::ExpandHome(rest);
    if (Factory()) return Factory()(folder, printer);
    return ports::MakeRawStreamSink(folder, printer);
  }
  if (kind == "file") return ports::MakeFileSink(config::ExpandHome(rest), printer);
  if (kind == "device") return ports::MakeDeviceSink(config::ExpandHome(rest), printer);
  if (kind == "command") {
    std::vector<std::string> words;
    if (!ports::SplitCommandWords(rest, words, error)) {
      error = "\"" + spec + "\": " + error;
      return nullptr;
    }
    if (words.empty() || words[0].empty()) {
      error = "\"" + spec + "\" names no program";
      return nullptr;
    }
    return ports::MakeCommandSink(words, printer);
  }
  error = "\"" + kind + "\" is not a kind of printer (virtual, file, device or command)";
  return nullptr;
}

}  // namespace platform
