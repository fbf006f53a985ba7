// A printer port's destination as the machine configuration names it,
// "kind:rest": its kinds declared once and read in one place.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace setting {

enum class PortKind { kUnknown, kVirtual, kFile, kDevice, kCommand };

struct PortKindName {
  PortKind kind;
  std::string_view name;  // before the colon: "virtual"
  std::string_view rest;  // what follows it, in messages: "DIR"
};
// A new kind of port is one entry here and its sink (platform/ports/).
inline constexpr std::array<PortKindName, 4> kPortKinds = {{
    {PortKind::kVirtual, "virtual", "DIR"},
    {PortKind::kFile, "file", "PATH"},
    {PortKind::kDevice, "device", "PATH"},
    {PortKind::kCommand, "command", "PROGRAM ARGS..."},
}};

struct PortSpec {
  PortKind kind = PortKind::kUnknown;
  std::string rest;  // trimmed: the folder, the path, the command line
};

// Reads "kind:rest" (blanks around either part are dropped, the kind is
// taken in any case). False with a message naming the value when the kind is
// none of kPortKinds or nothing follows the colon.
bool ParsePortSpec(std::string_view spec, PortSpec& port, std::string& error);
// "kind:rest" as it is kept after reading.
std::string PortSpecText(const PortSpec& port);

}  // namespace setting
