/*
 * Checks the DOS file calls on host files: reading, seeking, creating, error numbers, the limit on
 * handles and the conversion of texts to code page 866. Tests write a file on the host, open it
 * through a DOS path and compare bytes, sizes and error numbers. Calls return 0 or a DOS error and
 * hand their results back through reference arguments. The second half opens files with OpenText,
 * where a handle may stand for a converted copy, and checks what is reported about the conversion.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/machine.h"
#include "tests/support/dos_test_folder.h"

namespace platform::testing {
namespace {

using namespace platform::dos;

// Builds a byte vector, since Write takes bytes and not a string.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST_F(DosTest, ReadSeekAndSizeOfAFile) {
  c_.MakeFolder("docs");
  c_.WriteFile("docs/letter.txt", "0123456789");
  ASSERT_EQ(ChangeDirectory("docs"), 0);
  // The counters run on across tests, so only their growth is compared.
  const auto reads_before = ReadCalls();
  const auto seeks_before = SeekCalls();

  Handle handle = kNoHandle;
  ASSERT_EQ(Open("letter.txt", handle), 0);
  std::uint64_t size = 0;
  EXPECT_EQ(FileSize(handle, size), 0);
  EXPECT_EQ(size, 10u);
  std::uint8_t buffer[4];
  std::size_t got = 0;
  EXPECT_EQ(Read(handle, buffer, got), 0);
  EXPECT_EQ(std::string(buffer, buffer + got), "0123");
  // Position 8 of ten bytes leaves two to read. A short read is still a success, and the end of
  // the file is a success with a count of zero.
  EXPECT_EQ(Seek(handle, 8), 0);
  EXPECT_EQ(Read(handle, buffer, got), 0);
  EXPECT_EQ(std::string(buffer, buffer + got), "89");  // short at the end
  EXPECT_EQ(Read(handle, buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(Close(handle), 0);
  // The read that returned nothing at the end counts as well.
  EXPECT_EQ(ReadCalls() - reads_before, 3u);
  EXPECT_EQ(SeekCalls() - seeks_before, 1u);
  // A handle is used up by its first Close; a second one gives error 6.
  EXPECT_EQ(Close(handle), 6);  // closed already
}

TEST_F(DosTest, SizesBeyondFourGigabytes) {
  const std::string host = c_ / "big.txt";
  { std::ofstream out(host, std::ios::binary); }
  // Growing a file this way writes no data, so on most file systems the 5 GB take up almost no
  // space.
  ASSERT_EQ(::truncate(host.c_str(), (5LL << 30) + 3), 0);
  Handle handle = kNoHandle;
  ASSERT_EQ(Open("C:\\big.txt", handle), 0);
  std::uint64_t size = 0;
  EXPECT_EQ(FileSize(handle, size), 0);
  EXPECT_EQ(size, (5ULL << 30) + 3);
  // The offset does not fit in 32 bits. It lies two bytes before the end, so a position cut to 32
  // bits would fill all eight bytes of the buffer instead.
  EXPECT_EQ(Seek(handle, (5ULL << 30) + 1), 0);
  std::uint8_t buffer[8];
  std::size_t got = 0;
  EXPECT_EQ(Read(handle, buffer, got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(Close(handle), 0);
}

TEST_F(DosTest, CreateTruncatesAndWrites) {
  c_.WriteFile("Verstak.ini", "old contents that are longer");
  Handle handle = kNoHandle;
  // Create on an existing file empties it first; otherwise the tail of the longer old text would
  // remain after "new".
  ASSERT_EQ(Create("C:\\Verstak.ini", handle), 0);
  EXPECT_EQ(Write(handle, Bytes("new")), 0);
  EXPECT_EQ(Close(handle), 0);
  EXPECT_EQ(c_.ReadFile("Verstak.ini"), "new");
}

TEST_F(DosTest, ErrorNumbersOfFailedOpens) {
  c_.MakeFolder("folder");
  c_.WriteFile("plain.txt", "x");
  // Error 2 means that only the last part of the path is missing, error 3 that a folder on the way
  // to it is missing or is no folder.
  struct Case {
    const char* name;
    int error;
  } const cases[] = {
      {"missing.txt", 2},  {"folder\\missing.txt", 2}, {"nowhere\\missing.txt", 3},
      {"plain.txt\\x", 3}, {"Q:\\x.txt", 3},  // no such drive
      {"folder", 5},                          // a folder is no file
      {"C:\\", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value other than kNoHandle goes in, to show that a failed Open overwrites it.
    Handle handle = 99;
    EXPECT_EQ(Open(c.name, handle), c.error);
    EXPECT_EQ(handle, kNoHandle);
  }
  Handle handle = kNoHandle;
  EXPECT_EQ(Create("nowhere\\new.txt", handle), 3);
  EXPECT_EQ(Create("folder", handle), 5);
}

TEST_F(DosTest, UnreadableFileIsAccessDenied) {
  c_.WriteFile("secret.txt", "x");
  c_.WriteFile("open.txt", "x");
  std::filesystem::permissions(c_ / "secret.txt", std::filesystem::perms::none);
  // File permissions do not hold back a privileged user, so the check runs without privileges. The
  // returned number tells which step failed: 1 for the readable file, 2 for the wrong error on the
  // other.
  const int result = WithoutPrivileges([] {
    Handle handle = kNoHandle;
    if (Open("open.txt", handle) != 0) return 1;  // the folder itself can be read
    Close(handle);
    return Open("secret.txt", handle) == 5 ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
}

// Tests the translation table alone, for host errors that are hard to bring about with real files,
// such as a full disk.
TEST(DosErrorTest, HostErrorsBecomeDosErrorNumbers) {
  struct Case {
    int error_number;
    int dos_error;
  } const cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5},  {EPERM, 5}, {EROFS, 5},
      {EISDIR, 5}, {EBADF, 6},   {ENXIO, 21}, {ENOSPC, 29}, {EIO, 30},  {EPROTO, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.error_number), c.dos_error) << "errno " << c.error_number;
  }
}

TEST_F(DosTest, HandlesRunOutAndComeBack) {
  c_.WriteFile("a.txt", "x");
  std::vector<Handle> handles;
  int error = 0;
  // The bound only keeps the loop finite; the handles must run out well before it, with error 4.
  for (int i = 0; i < 1000 && error == 0; ++i) {
    Handle handle = kNoHandle;
    error = Open("a.txt", handle);
    if (error == 0) handles.push_back(handle);
  }
  EXPECT_EQ(error, 4);
  for (const Handle handle : handles) EXPECT_EQ(Close(handle), 0);
  // One more open after the closes shows that the handles are given back for reuse.
  Handle handle = kNoHandle;
  EXPECT_EQ(Open("a.txt", handle), 0);
  EXPECT_EQ(Close(handle), 0);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

using namespace platform::dos;

// Reads a file from its start in a single call, wherever the handle stood before, and leaves the
// position at the end.
std::string ReadWhole(Handle handle) {
  std::uint64_t size = 0;
  EXPECT_EQ(FileSize(handle, size), 0);
  // The 16 spare bytes let a read that gives more than the reported size show up in the count.
  // They also keep the buffer non-empty for an empty file.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 16);
  std::size_t got = 0;
  EXPECT_EQ(Seek(handle, 0), 0);
  EXPECT_EQ(Read(handle, bytes, got), 0);
  EXPECT_EQ(got, size);
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got));
}

// Counts the open descriptors of the process, including the one that the listing itself needs.
// That one is there on each call, so only differences between two counts mean something.
int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST_F(DosTest, TextFilesReadAsCodePage866) {
  // "Привет, мир…" in UTF-8 with a byte-order mark and in code page 866.
  c_.WriteFile("utf8.txt",
               "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
               "\xD0\xBC\xD0\xB8\xD1\x80\xE2\x80\xA6\r\n");
  const std::string cp866 = "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0...\r\n";
  c_.WriteFile("cp866.txt", cp866);
  // The callback runs during a conversion, so its count tells whether one took place.
  int calls = 0;
  const auto count_calls = [&calls] { ++calls; };

  Handle handle = kNoHandle;
  ASSERT_EQ(OpenText("cp866.txt", handle, count_calls), 0);
  EXPECT_EQ(ReadWhole(handle), cp866);
  EXPECT_EQ(calls, 0);  // nothing to convert
  Close(handle);
  // A text that needed no conversion leaves no summary either.
  EXPECT_TRUE(TextSummaries().empty());

  // Taken before opening, so that the one extra descriptor below is the converted text alone: the
  // UTF-8 original must not stay open beside it.
  const int descriptors = OpenDescriptors();
  ASSERT_EQ(OpenText("utf8.txt", handle, count_calls), 0);
  // Both files hold the same text, so one string serves for both. The byte-order mark disappears
  // and the single "…" character becomes three dots.
  EXPECT_EQ(ReadWhole(handle), cp866);
  EXPECT_EQ(calls, 1);  // before converting; again only after a megabyte
  // The converted text has no name in any folder, and goes with the handle.
  EXPECT_EQ(OpenDescriptors(), descriptors + 1);
  Close(handle);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(TextSummaries(),
            (std::vector<std::string>{"verstak: " + c_ / "utf8.txt" +
                                      " was read as UTF-8; every character had a code page 866 "
                                      "equivalent"}));
}

TEST_F(DosTest, TheMachineCanForceTheEncodingOfTexts) {
  c_.WriteFile("koi8.txt", "\xE4\xC1 \x80\x98");  // "Да ─≤": code page 866 lacks "≤"
  // Without a forced encoding the opening code would judge by the bytes. Here 0xE4 and 0xC1 become
  // 0x84 and 0xA0, and 0x98, which has no equivalent, becomes "?".
  SetTextEncoding(text::Encoding::kKoi8r);
  Handle handle = kNoHandle;
  ASSERT_EQ(OpenText("koi8.txt", handle, nullptr), 0);
  EXPECT_EQ(ReadWhole(handle), "\x84\xA0 \xC4?");  // "Да ─?"
  Close(handle);
  // Opened twice, named once.
  ASSERT_EQ(OpenText("koi8.txt", handle, nullptr), 0);
  Close(handle);
  EXPECT_EQ(TextSummaries(),
            (std::vector<std::string>{"verstak: " + c_ / "koi8.txt" +
                                      " was read as KOI8-R; 1 character with no code page 866 "
                                      "equivalent became \"?\", on line 1"}));

  // With code page 866 forced the UTF-8 bytes go through unchanged: the four bytes of "Да" stay
  // four characters.
  SetTextEncoding(text::Encoding::kCp866);
  c_.WriteFile("utf8.txt", "\xD0\x94\xD0\xB0");
  ASSERT_EQ(OpenText("utf8.txt", handle, nullptr), 0);
  EXPECT_EQ(ReadWhole(handle), "\xD0\x94\xD0\xB0");  // taken as it is
  Close(handle);
}

TEST_F(DosTest, TextFilesOpenOnlyWhereFilesOpen) {
  c_.MakeFolder("folder");
  Handle handle = kNoHandle;
  // OpenText fails just as Open does, and the handle stays kNoHandle.
  EXPECT_EQ(OpenText("missing.txt", handle, nullptr), kFileNotFound);
  EXPECT_EQ(OpenText("folder", handle, nullptr), kAccessDenied);
  EXPECT_EQ(handle, kNoHandle);
}

}  // namespace
}  // namespace platform::testing
