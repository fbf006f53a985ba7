/*
 * Splits a printer destination into its kind and the rest, and joins the two again. Reading,
 * writing and the error message all go through kPortKinds, so they agree on the names. A failed
 * read sets only the error and leaves the port as it was.
 */
#include "setting_table/port_value.h"

#include "setting_table/setting.h"

namespace setting {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

const PortKindName* KindNamed(std::string_view name) {
  const std::string lower = Lower(name);
  for (const PortKindName& kind : kPortKinds) {
    // Only the input is lowered, so the names in kPortKinds must be in lower case.
    if (lower == kind.name) return &kind;
  }
  return nullptr;
}

const PortKindName* KindOf(PortKind kind) {
  for (const PortKindName& named : kPortKinds) {
    if (named.kind == kind) return &named;
  }
  return nullptr;
}

}  // namespace

bool ParsePortSpec(std::string_view spec, PortSpec& port, std::string& error) {
  // Only the first colon separates: "file:a:b" gives the path "a:b".
  const std::size_t colon = spec.find(':');
  const PortKindName* kind =
      colon == std::string_view::npos ? nullptr : KindNamed(Trim(spec.substr(0, colon)));
  if (kind == nullptr) {
    error = "\"" + std::string(spec) + "\" is not a printer: use ";
    for (std::size_t i = 0; i < kPortKinds.size(); ++i) {
      // The last kind is joined with " or ", the ones between with ", ".
      if (i > 0) error += i + 1 == kPortKinds.size() ? " or " : ", ";
      error += std::string(kPortKinds[i].name) + ":" + std::string(kPortKinds[i].rest);
    }
    return false;
  }
  const std::string_view rest = Trim(spec.substr(colon + 1));
  if (rest.empty()) {
    error = "\"" + std::string(spec) + "\" names no " +
            (kind->kind == PortKind::kCommand ? "program" : "path");
    return false;
  }
  port.kind = kind->kind;
  port.rest = std::string(rest);
  return true;
}

std::string PortSpecText(const PortSpec& port) {
  const PortKindName* kind = KindOf(port.kind);
  // kUnknown has no entry in the table, so its text comes back without a prefix.
  return kind == nullptr ? port.rest : std::string(kind->name) + ":" + port.rest;
}

}  // namespace setting
