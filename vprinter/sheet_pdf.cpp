/*
 * Writes the sheets of a job as the pages of a PDF through cairo. Create opens a temporary file
 * beside the target, AddSheet draws one page for each sheet, and Finish completes the file and
 * renames it to its real name. Cairo hands its output to Writer::Write, which puts it into the
 * temporary file and remembers why a write failed. Until Finish succeeds the target path is
 * untouched, and destroying the JobPdf removes the temporary file.
 */
#include "vprinter/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "vprinter/sheet_png.h"

namespace vprinter {

namespace {

constexpr double kPointsPerInch = 72;
// The page image at the PNG's scale: 240 pixels an inch, every dot as the
// PNG shows it.
constexpr double kImageScale = 1.0;

// A byte with its bits in the opposite order.
constexpr std::array<std::uint8_t, 256> kReversed = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    int r = 0;
    // Bit 0 goes to bit 7, bit 1 to bit 6 and so on: 0x03 becomes 0xC0.
    for (int bit = 0; bit < 8; ++bit) r |= ((b >> bit) & 1) << (7 - bit);
    table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(r);
  }
  return table;
}();

}  // namespace

struct JobPdf::Writer {
  int fd = -1;
  int write_error = 0;  // errno of the first failed write
  cairo_surface_t* surface = nullptr;

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Writer*>(closure);
    while (length > 0) {
      // One write may take just part of the data, so the loop goes on with the rest; a write
      // interrupted by a signal is tried again.
      const ssize_t put = ::write(self->fd, data, length);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        // A write that takes nothing sets no errno, so it is reported as a full disk.
        self->write_error = put < 0 ? errno : ENOSPC;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      data += put;
      length -= static_cast<unsigned int>(put);
    }
    return CAIRO_STATUS_SUCCESS;
  }

  ~Writer() {
    // The surface goes first: destroying one that is not finished still sends output through
    // Write, which needs the open descriptor.
    if (surface) cairo_surface_destroy(surface);
    if (fd >= 0) ::close(fd);
  }
};

std::unique_ptr<JobPdf> JobPdf::Create(const std::string& path, std::string& error) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  // In the target's own folder, since rename cannot move a file to another file system. mkstemp
  // replaces the X's in this string with the name it chose.
  std::string temporary = (folder / ".verstak-pdf-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return std::unique_ptr<JobPdf>(new JobPdf(path, temporary, fd));
}

JobPdf::JobPdf(std::string path, std::string temporary, int fd)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      writer_(std::make_unique<Writer>()) {
  writer_->fd = fd;
  // The page size is set for every sheet; this one is replaced before use.
  writer_->surface = cairo_pdf_surface_create_for_stream(&Writer::Write, writer_.get(), 612, 864);
  cairo_pdf_surface_restrict_to_version(writer_->surface, CAIRO_PDF_VERSION_1_4);
  cairo_pdf_surface_set_metadata(writer_->surface, CAIRO_PDF_METADATA_CREATOR, "verstak");
}

JobPdf::~JobPdf() {
  // The writer closes the file before its name is removed; after a successful Finish the temporary
  // name no longer exists.
  writer_.reset();
  if (!finished_) ::unlink(temporary_.c_str());
}

bool JobPdf::AddSheet(const Sheet& sheet, std::string& error) {
  cairo_surface_t* surface = writer_->surface;
  const SheetInk ink = RenderSheetInk(sheet, kImageScale);
  // A 1-bit mask: cairo packs its pixels into 32-bit words of the machine's
  // byte order, the first pixel the lowest bit on a little-endian machine.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A1, ink.width);
  // Cairo's rows are padded to 4 bytes, so 2040 pixels take 256 bytes and not 255; the padding
  // stays zero. The mask uses this memory without copying it, so bits must live until the mask is
  // destroyed.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * ink.height, 0);
  for (int y = 0; y < ink.height; ++y) {
    const std::uint8_t* in = ink.bits.data() + static_cast<std::size_t>(y) * ink.row_bytes;
    std::uint8_t* out = bits.data() + static_cast<std::size_t>(y) * stride;
    for (int i = 0; i < ink.row_bytes; ++i) {
      out[i] = std::endian::native == std::endian::little ? kReversed[in[i]] : in[i];
    }
  }
  cairo_surface_t* mask = cairo_image_surface_create_for_data(bits.data(), CAIRO_FORMAT_A1,
                                                              ink.width, ink.height, stride);
  // At 240 pixels an inch a pixel is 0.3 points, and 2040 pixels make a page 612 points wide.
  const double points = kPointsPerInch / ink.pixels_per_inch;
  // The size has to be set before anything is drawn on the page.
  cairo_pdf_surface_set_size(surface, ink.width * points, ink.height * points);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, points, points);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // The errno kept by Write says more than cairo's status, which knows only that writing failed.
    error = path_ + ": " +
            (writer_->write_error != 0 ? std::strerror(writer_->write_error)
                                       : cairo_status_to_string(cairo_surface_status(surface)));
    return false;
  }
  ++pages_;
  return true;
}

bool JobPdf::Finish(std::string& error) {
  if (pages_ == 0) {
    error = path_ + ": no sheet was printed, so no PDF is written";
    return false;
  }
  cairo_surface_t* surface = writer_->surface;
  // Finishing writes the closing parts of the PDF, so a full disk may show up only now.
  cairo_surface_finish(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || writer_->write_error != 0) {
    error = path_ + ": " +
            (writer_->write_error != 0 ? std::strerror(writer_->write_error)
                                       : cairo_status_to_string(cairo_surface_status(surface)));
    return false;
  }
  const int fd = writer_->fd;
  // From here the descriptor is closed by this method; the writer must not close it a second time.
  writer_->fd = -1;
  // mkstemp makes the file for its owner alone; the PDF gets the mode of
  // any file the user creates.
  const mode_t creation_mask = ::umask(0);
  ::umask(creation_mask);
  // With a mask of 022 the mode becomes 0644. close is checked because some file systems report a
  // failed write only there.
  if (::fchmod(fd, 0666 & ~creation_mask) != 0 || ::close(fd) != 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  // The rename replaces an older PDF in one step, so a reader finds either the old file or the
  // complete new one.
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  finished_ = true;
  return true;
}

}  // namespace vprinter
