/*
 * Turns the text of a port setting into the sink that serves it: the text is parsed, and the kind
 * found there picks a virtual, file, device or command sink. A null result means that no sink was
 * made.
 */
#include <functional>

#include "platform/host/host_paths.h"
#include "platform/ports/sinks.h"
#include "platform/printer_ports.h"

namespace platform {
namespace {

VirtualSinkFactory& Factory() {
  // Built on first use, so a factory can be set even while other globals are still being
  // initialised.
  static VirtualSinkFactory factory;
  return factory;
}

}  // namespace

void SetVirtualSinkFactory(VirtualSinkFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<PrinterSink> MakeSink(const std::string& spec, int printer, std::string& error) {
  error.clear();
  setting::PortSpec port;
  if (!setting::ParsePortSpec(spec, port, error)) return nullptr;
  switch (port.kind) {
    case PrinterKind::kVirtual: {
      const std::string folder = config::ExpandHome(port.rest);
      // With no factory set, the printer's raw bytes go to a file in the same folder instead.
      if (Factory()) return Factory()(folder, printer);
      return ports::MakeRawStreamSink(folder, printer);
    }
    case PrinterKind::kFile:
      return ports::MakeFileSink(config::ExpandHome(port.rest), printer);
    case PrinterKind::kDevice:
      return ports::MakeDeviceSink(config::ExpandHome(port.rest), printer);
    case PrinterKind::kCommand: {
      std::vector<std::string> words;
      if (!ports::SplitCommandWords(port.rest, words, error)) {
        error = "\"" + spec + "\": " + error;
        return nullptr;
      }
      if (words.empty() || words[0].empty()) {
        error = "\"" + spec + "\" names no program";
        return nullptr;
      }
      return ports::MakeCommandSink(words, printer);
    }
    case PrinterKind::kUnknown:
      break;
  }
  return nullptr;
}

}  // namespace platform
