// Host texts in code page 866: recognising the encoding of a text and
// converting it, as a stream of chunks, to code page 866.
//
// The program works in code page 866; a Linux user's texts are UTF-8, or old
// Windows-1251 and KOI8-R files. The machine presents such a text to the
// program as code page 866 (platform::dos::OpenText), and a front end that
// reads a pipe converts with the same pieces:
//
//   platform::text::Cp866Stream stream(std::nullopt);  // recognise it
//   std::string out;
//   while (read a chunk) { stream.Put(chunk, out); write out; out.clear(); }
//   stream.End(out); write out;
//   if (stream.Source() != Encoding::kCp866)
//     report ConversionSummary(name, *stream.Source(), stream.Unmatched(),
//                              stream.FirstUnmatchedLine());
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "setting_table/table.h"

namespace platform::text {

enum class Encoding {
  kCp866 = setting::kCp866Encoding,
  kUtf8 = setting::kUtf8Encoding,
  kWindows1251 = setting::kWindows1251Encoding,
  kKoi8r = setting::kKoi8rEncoding,
};

// The names of the machine configuration and the command line: "cp866",
// "utf-8", "windows-1251", "koi8-r" (any case, the choices of
// setting::kEncoding). "auto" is no encoding: it asks for recognition.
std::optional<Encoding> EncodingOfName(std::string_view name);
// The encoding of a value of setting::kEncoding; none for auto.
std::optional<Encoding> EncodingOfCode(int code);
// How a summary names it: "code page 866", "UTF-8", "Windows-1251", "KOI8-R".
std::string_view DisplayName(Encoding encoding);
// The sentence about a text read in another encoding, without the program's
// name: "NAME was read as UTF-8; 2 characters with no code page 866
// equivalent became "?", the first on line 7".
std::string ConversionSummary(const std::string& name, Encoding from, std::uint64_t unmatched,
                              std::uint64_t first_unmatched_line);

// Recognition looks at the leading sample of a text: its first
// kRecognitionSample bytes, or the whole text when it is shorter. (Small
// enough for the heap to serve without raising the size from which it maps
// memory of its own, which would keep freed buffers resident.)
inline constexpr std::size_t kRecognitionSample = std::size_t{64} << 10;

// The encoding of a text from its leading sample; `whole_text` says that the
// sample is the whole text (else a character cut at its end is no fault).
//  - UTF-8: a byte-order mark, or valid UTF-8 with at least one multi-byte
//    sequence most of whose characters code page 866 can show (so that a
//    short code page 866 text that happens to be valid UTF-8 keeps its
//    meaning);
//  - Windows-1251 or KOI8-R: when the text reads better as Russian in that
//    encoding than in code page 866 and in the other one (a letter-pair
//    model of Russian), and its words read as that encoding rather than as
//    code page 866 (letters mixed with box drawing inside a word, box
//    drawing whose strokes do not meet);
//  - code page 866 otherwise, the program's own format.
Encoding Recognise(std::span<const std::uint8_t> sample, bool whole_text);

// The nearest code page 866 text for a character the code page lacks:
// typographic quotes and guillemets a straight quote, dashes and the minus a
// hyphen, the ellipsis three full stops, no-break and other wide blanks a
// blank; "" when there is none (the character then becomes "?").
std::string_view NearestEquivalent(char32_t ch);

// Converts a text from `from` to code page 866, a chunk at a time: a
// character cut at the end of a chunk is completed by the next one. Every
// character becomes its code page 866 form, else its nearest equivalent,
// else one "?" (an invalid byte too); nothing is dropped but a UTF-8
// byte-order mark at the start. Code page 866 passes unchanged.
class Cp866Converter {
 public:
  explicit Cp866Converter(Encoding from);
  ~Cp866Converter();
  Cp866Converter(const Cp866Converter&) = delete;
  Cp866Converter& operator=(const Cp866Converter&) = delete;

  // Appends the converted form of `bytes` to `out`.
  void Put(std::span<const std::uint8_t> bytes, std::string& out);
  // The end of the text: a cut character left over becomes "?".
  void End(std::string& out);
  Encoding From() const { return from_; }
  // Characters that had no equivalent and became "?".
  std::uint64_t Unmatched() const { return unmatched_; }
  // The line of the text (from 1) that holds the first of them; 0 for none.
  std::uint64_t FirstUnmatchedLine() const { return first_unmatched_line_; }

 private:
  struct Iconv;
  void PutUtf8(std::span<const std::uint8_t> bytes, std::string& out);
  void Substitute(char32_t ch, std::string& out);
  // Counts `count` characters about to become "?" at the end of `out`.
  void CountUnmatched(const std::string& out, std::uint64_t count);
  // Counts the line ends that this call put into `out`.
  void CountLines(const std::string& out);

  Encoding from_;
  std::uint64_t unmatched_ = 0;
  std::uint64_t first_unmatched_line_ = 0;
  std::uint64_t line_ends_ = 0;  // in what earlier calls put out
  char pending_line_end_ = 0;    // a CR or LF that may pair with the next
  std::size_t call_start_ = 0;   // where this call's text begins in `out`
  bool at_start_ = true;
  std::string cut_;  // the start of a character cut at a chunk's end
  // Single-byte encodings: the code page 866 text of every byte, and
  // whether it stands for a character without an equivalent.
  std::array<std::string, 256> byte_text_;
  std::array<bool, 256> byte_unmatched_{};
  std::unique_ptr<Iconv> iconv_;  // UTF-8
};

// Recognition and conversion of a text that comes in chunks and cannot be
// read twice (a pipe): the leading bytes are held until the sample is
// complete (kRecognitionSample bytes, or the end), then recognised and
// converted. With an encoding given nothing is held.
class Cp866Stream {
 public:
  explicit Cp866Stream(std::optional<Encoding> forced);

  void Put(std::span<const std::uint8_t> bytes, std::string& out);
  void End(std::string& out);
  // Known once the first converted bytes came out (at the latest after End).
  std::optional<Encoding> Source() const;
  std::uint64_t Unmatched() const;
  std::uint64_t FirstUnmatchedLine() const;

 private:
  void Decide(bool whole_text, std::string& out);

  std::string held_;
  std::unique_ptr<Cp866Converter> converter_;
};

}  // namespace platform::text
