// Conversion of host texts to code page 866 through glibc's iconv.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/cp866.h"
#include "platform/text_encoding.h"

namespace platform::text {
namespace {

// iconv's names of the encodings.
const char* IconvName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kWindows1251:
      return "CP1251";
    case Encoding::kKoi8r:
      return "KOI8-R";
    case Encoding::kCp866:
      break;
  }
  return "CP866";
}

// Code page 866 has the no-break space at 255, where it prints as nothing
// a reader could tell from a blank but sorts and searches as another
// character: a converted text gets a plain blank.
constexpr char kCp866NoBreakSpace = '\xFF';

// The length of the UTF-8 sequence a lead byte starts (1 for a lone byte).
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool IsContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The bytes are the start of a valid UTF-8 character cut short: a lead byte
// and fewer continuation bytes than it needs, each in the range it allows.
bool IsCutCharacter(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::size_t length = Utf8Length(lead);
  if (length == 1 || bytes.size() >= length) return false;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (!IsContinuation(byte)) return false;
    if (i == 1 && ((lead == 0xE0 && byte < 0xA0) || (lead == 0xED && byte > 0x9F) ||
                   (lead == 0xF0 && byte < 0x90) || (lead == 0xF4 && byte > 0x8F)))
      return false;
  }
  return true;
}

struct Equivalent {
  char32_t ch;
  std::string_view text;
};
constexpr Equivalent kEquivalents[] = {
    {0x00A0, " "},    // no-break space
    {0x00AB, "\""},   // «
    {0x00BB, "\""},   // »
    {0x2002, " "},    // en space
    {0x2003, " "},    // em space
    {0x2004, " "},    // three-per-em space
    {0x2005, " "},    // four-per-em space
    {0x2006, " "},    // six-per-em space
    {0x2007, " "},    // figure space
    {0x2008, " "},    // punctuation space
    {0x2009, " "},    // thin space
    {0x200A, " "},    // hair space
    {0x2010, "-"},    // hyphen
    {0x2011, "-"},    // non-breaking hyphen
    {0x2012, "-"},    // figure dash
    {0x2013, "-"},    // en dash
    {0x2014, "-"},    // em dash
    {0x2015, "-"},    // horizontal bar
    {0x2018, "'"},    // ‘
    {0x2019, "'"},    // ’
    {0x201A, "'"},    // ‚
    {0x201B, "'"},    // ‛
    {0x201C, "\""},   // “
    {0x201D, "\""},   // ”
    {0x201E, "\""},   // „
    {0x201F, "\""},   // ‟
    {0x2026, "..."},  // …
    {0x202F, " "},    // narrow no-break space
    {0x2039, "'"},    // ‹
    {0x203A, "'"},    // ›
    {0x2212, "-"},    // minus sign
};

// The Unicode character of one byte of a single-byte encoding.
char32_t UnicodeOfByte(iconv_t to_utf32, std::uint8_t byte) {
  char in_byte = static_cast<char>(byte);
  char* in = &in_byte;
  std::size_t in_left = 1;
  std::uint8_t utf32[4] = {};
  char* out = reinterpret_cast<char*>(utf32);
  std::size_t out_left = sizeof utf32;
  if (::iconv(to_utf32, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return 0;
  ::iconv(to_utf32, nullptr, nullptr, nullptr, nullptr);
  return static_cast<char32_t>(utf32[0] | (utf32[1] << 8) | (utf32[2] << 16) | (utf32[3] << 24));
}

iconv_t OpenIconv(const char* to, const char* from) {
  const iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  return cd;
}

}  // namespace

std::string_view NearestEquivalent(char32_t ch) {
  const auto* it = std::lower_bound(std::begin(kEquivalents), std::end(kEquivalents), ch,
                                    [](const Equivalent& e, char32_t c) { return e.ch < c; });
  return it != std::end(kEquivalents) && it->ch == ch ? it->text : std::string_view();
}

struct Cp866Converter::Iconv {
  explicit Iconv(iconv_t descriptor) : cd(descriptor) {}
  ~Iconv() { ::iconv_close(cd); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  iconv_t cd;
};

Cp866Converter::Cp866Converter(Encoding from) : from_(from) {
  if (from == Encoding::kUtf8) {
    iconv_ = std::make_unique<Iconv>(OpenIconv("CP866", "UTF-8"));
    return;
  }
  for (int byte = 0; byte < 0x80; ++byte)
    byte_text_[byte] = std::string(1, static_cast<char>(byte));
  if (from == Encoding::kCp866) {
    for (int byte = 0x80; byte < 256; ++byte)
      byte_text_[byte] = std::string(1, static_cast<char>(byte));
    return;
  }
  // The upper half as iconv converts it, byte by byte.
  const iconv_t to_cp866 = OpenIconv("CP866", IconvName(from));
  const iconv_t to_utf32 = OpenIconv("UTF-32LE", IconvName(from));
  for (int byte = 0x80; byte < 256; ++byte) {
    char in_byte = static_cast<char>(byte);
    char* in = &in_byte;
    std::size_t in_left = 1;
    char code = 0;
    char* out = &code;
    std::size_t out_left = 1;
    if (::iconv(to_cp866, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
        out_left == 0 && code != kCp866NoBreakSpace) {
      byte_text_[byte] = std::string(1, code);
      continue;
    }
    ::iconv(to_cp866, nullptr, nullptr, nullptr, nullptr);
    const std::string_view equivalent =
        NearestEquivalent(UnicodeOfByte(to_utf32, static_cast<std::uint8_t>(byte)));
    byte_text_[byte] = equivalent.empty() ? "?" : std::string(equivalent);
    byte_unmatched_[byte] = equivalent.empty();
  }
  ::iconv_close(to_cp866);
  ::iconv_close(to_utf32);
}

Cp866Converter::~Cp866Converter() = default;

namespace {

// The line ends of a text as the program reads them: CR LF and LF CR are one
// each, a lone CR or LF is one. `pending` carries a CR or LF whose partner may
// start the next piece.
std::uint64_t LineEnds(std::string_view text, char& pending) {
  std::uint64_t ends = 0;
  for (const char c : text) {
    if (c != '\r' && c != '\n') {
      pending = 0;
    } else if (pending != 0 && pending != c) {
      pending = 0;  // the second half of CR LF or LF CR
    } else {
      ++ends;
      pending = c;
    }
  }
  return ends;
}

}  // namespace

void Cp866Converter::CountUnmatched(const std::string& out, std::uint64_t count) {
  if (unmatched_ == 0) {
    char pending = pending_line_end_;
    first_unmatched_line_ =
        line_ends_ + 1 + LineEnds(std::string_view(out).substr(call_start_), pending);
  }
  unmatched_ += count;
}

void Cp866Converter::CountLines(const std::string& out) {
  line_ends_ += LineEnds(std::string_view(out).substr(call_start_), pending_line_end_);
}

void Cp866Converter::Substitute(char32_t ch, std::string& out) {
  const std::string_view equivalent = NearestEquivalent(ch);
  if (equivalent.empty()) {
    CountUnmatched(out, 1);
    out += '?';
  } else {
    out += equivalent;
  }
}

void Cp866Converter::Put(std::span<const std::uint8_t> bytes, std::string& out) {
  call_start_ = out.size();
  if (from_ == Encoding::kUtf8) {
    PutUtf8(bytes, out);
  } else if (from_ == Encoding::kCp866) {
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else {
    for (const std::uint8_t byte : bytes) {
      if (byte_unmatched_[byte]) CountUnmatched(out, 1);
      out += byte_text_[byte];
    }
  }
  CountLines(out);
}

void Cp866Converter::PutUtf8(std::span<const std::uint8_t> bytes, std::string& out) {
  // A character cut at the previous chunk's end is completed first, on its own.
  if (!cut_.empty()) {
    const std::size_t needed = Utf8Length(static_cast<std::uint8_t>(cut_[0]));
    while (cut_.size() < needed && !bytes.empty() && IsContinuation(bytes.front())) {
      cut_ += static_cast<char>(bytes.front());
      bytes = bytes.subspan(1);
    }
    if (cut_.size() < needed && bytes.empty()) return;  // still cut
    std::string alone;
    alone.swap(cut_);
    if (alone.size() < needed) {
      // Cut short by a byte that cannot go on with it: each byte is invalid
      // (and the text did not start with a byte-order mark).
      at_start_ = false;
      CountUnmatched(out, alone.size());
      out.append(alone.size(), '?');
    } else {
      PutUtf8(std::span(reinterpret_cast<const std::uint8_t*>(alone.data()), alone.size()), out);
    }
  }
  if (bytes.empty()) return;

  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
  std::size_t in_left = bytes.size();
  if (at_start_) {
    at_start_ = false;
    if (in_left >= 3 && std::memcmp(in, "\xEF\xBB\xBF", 3) == 0) {
      in += 3;
      in_left -= 3;
    } else if (in_left < 3 && std::memcmp(in, "\xEF\xBB\xBF", in_left) == 0) {
      at_start_ = true;  // perhaps a mark cut short: decide with the next chunk
      cut_.assign(in, in_left);
      return;
    }
  }
  while (in_left > 0) {
    const std::size_t start = out.size();
    out.resize(start + in_left);  // never more bytes out than in
    char* out_at = out.data() + start;
    std::size_t out_left = in_left;
    const std::size_t result = ::iconv(iconv_->cd, &in, &in_left, &out_at, &out_left);
    const int error = errno;
    out.resize(static_cast<std::size_t>(out_at - out.data()));
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), kCp866NoBreakSpace,
                 ' ');
    if (result != static_cast<std::size_t>(-1)) break;
    if (error == EINVAL && IsCutCharacter(std::string_view(in, in_left))) {
      // A character cut at the chunk's end.
      cut_.assign(in, in_left);
      break;
    }
    if (error != EILSEQ && error != EINVAL) continue;  // E2BIG cannot happen; go on
    // A character code page 866 lacks, or an invalid byte.
    std::size_t pos = 0;
    const std::string_view rest(in, in_left);
    const auto ch = DecodeUtf8(rest, pos);
    if (ch) {
      Substitute(*ch, out);
    } else {
      CountUnmatched(out, 1);
      out += '?';
    }
    in += pos;
    in_left -= pos;
  }
}

void Cp866Converter::End(std::string& out) {
  if (cut_.empty()) return;
  // What is left is a character cut short by the end of the text.
  call_start_ = out.size();
  CountUnmatched(out, cut_.size());
  out.append(cut_.size(), '?');
  cut_.clear();
}

Cp866Stream::Cp866Stream(std::optional<Encoding> forced) {
  if (forced) converter_ = std::make_unique<Cp866Converter>(*forced);
}

void Cp866Stream::Decide(bool whole_text, std::string& out) {
  const std::span held(reinterpret_cast<const std::uint8_t*>(held_.data()), held_.size());
  converter_ = std::make_unique<Cp866Converter>(Recognise(held, whole_text));
  converter_->Put(held, out);
  held_ = std::string();
}

void Cp866Stream::Put(std::span<const std::uint8_t> bytes, std::string& out) {
  if (converter_) {
    converter_->Put(bytes, out);
    return;
  }
  const std::size_t room = kRecognitionSample - held_.size();
  const std::size_t taken = std::min(room, bytes.size());
  held_.append(reinterpret_cast<const char*>(bytes.data()), taken);
  if (held_.size() < kRecognitionSample) return;
  Decide(false, out);
  converter_->Put(bytes.subspan(taken), out);
}

void Cp866Stream::End(std::string& out) {
  if (!converter_) Decide(true, out);
  converter_->End(out);
}

std::optional<Encoding> Cp866Stream::Source() const {
  if (!converter_) return std::nullopt;
  return converter_->From();
}

std::uint64_t Cp866Stream::Unmatched() const {
  return converter_ ? converter_->Unmatched() : 0;
}

std::uint64_t Cp866Stream::FirstUnmatchedLine() const {
  return converter_ ? converter_->FirstUnmatchedLine() : 0;
}

}  // namespace platform::text
