// libFuzzer target: recognising a host text's encoding and converting it to
// code page 866.
//
// The first byte of the input chooses the encoding (0 recognised, 1..4 one of
// the four) and the chunk size; the rest is the text. Checked: the text
// converts to the same bytes whole and in chunks, and through the stream as
// through the converter; nothing grows beyond three bytes a character (the
// ellipsis); a code page 866 text passes unchanged; the characters without
// an equivalent are no more than the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/text_encoding.h"

namespace {

namespace text = platform::text;

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr text::Encoding kEncodings[] = {text::Encoding::kCp866, text::Encoding::kUtf8,
                                         text::Encoding::kWindows1251, text::Encoding::kKoi8r};

std::string Converted(text::Encoding from, std::span<const std::uint8_t> bytes, std::size_t chunk,
                      std::uint64_t& unmatched, std::uint64_t& first_unmatched_line) {
  text::Cp866Converter converter(from);
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    converter.Put(bytes.subspan(at, std::min(chunk, bytes.size() - at)), out);
  converter.End(out);
  unmatched = converter.Unmatched();
  first_unmatched_line = converter.FirstUnmatchedLine();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int choice = data[0] % 5;
  const std::size_t chunk = 1 + data[0] / 5 % 7;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);

  const text::Encoding from = choice == 0 ? text::Recognise(bytes, true) : kEncodings[choice - 1];
  std::uint64_t unmatched = 0, line = 0;
  const std::string whole = Converted(from, bytes, bytes.size() + 1, unmatched, line);
  std::uint64_t chunked_unmatched = 0, chunked_line = 0;
  Check(Converted(from, bytes, chunk, chunked_unmatched, chunked_line) == whole);
  Check(chunked_unmatched == unmatched);
  // The first "?" is on the same line however the text came in chunks, and
  // on a line the converted text has (a lone CR ends a line too).
  Check(chunked_line == line);
  Check((unmatched == 0) == (line == 0));
  const auto ends =
      std::count_if(whole.begin(), whole.end(), [](char c) { return c == '\n' || c == '\r'; });
  Check(line <= 1 + static_cast<std::uint64_t>(ends));
  Check(unmatched <= bytes.size());
  Check(whole.size() <= 3 * bytes.size());
  if (from == text::Encoding::kCp866) Check(whole == std::string(bytes.begin(), bytes.end()));

  text::Cp866Stream stream(choice == 0 ? std::nullopt : std::optional(from));
  std::string streamed;
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    stream.Put(bytes.subspan(at, std::min(chunk, bytes.size() - at)), streamed);
  stream.End(streamed);
  Check(stream.Source() == from);
  Check(streamed == whole);
  return 0;
}
