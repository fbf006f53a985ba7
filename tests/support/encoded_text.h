// Test texts in other encodings, made by iconv from UTF-8.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstddef>
#include <string>

namespace encoded_text {

// A UTF-8 text in another encoding, by iconv (every character must exist).
inline std::string Encoded(const std::string& utf8, const char* encoding) {
  const iconv_t cd = ::iconv_open(encoding, "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* at = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = ::iconv(cd, &in, &in_left, &at, &out_left);
  ::iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8 << " in " << encoding;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace encoded_text
