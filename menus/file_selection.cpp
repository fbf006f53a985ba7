// The file selection: reading, sorting and paging through the listing of the
// current directory, entering directories and choosing a file.
#include "menus/file_selection.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "dialogs/help.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 15;
constexpr int kCellsPerPage = kColumns * kRows;  // 75
constexpr int kCellNameWidth = 12;
constexpr int kMessageAt = 100;  // entries from which reading and sorting are announced

constexpr std::uint8_t kSearchMask = 0x16;  // hidden, system and directory entries
constexpr std::uint8_t kDirectoryBit = 0x10;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosAccessDenied = 5;
constexpr int kHeapExhausted = 203;
constexpr int kHelpTopic = 41;
constexpr int kMessageDelay_ms = 1000;

// This screen's palette entries.
constexpr ColourIndex kFileCell = 0;  // also empty cells and borders
constexpr ColourIndex kCursorOnFile = 1;
constexpr ColourIndex kDirectoryCell = 2;
constexpr ColourIndex kMessage = 9;
constexpr ColourIndex kFailure = 10;
constexpr ColourIndex kHeader = 14;
constexpr ColourIndex kCursorOnDirectory = 15;

std::string Cp866(const char* utf8) {
  return platform::Utf8ToCp866(utf8);
}

const std::string& EmptyCell() {
  static const std::string cell = Cp866("│") + std::string(14, ' ') + Cp866("│");
  return cell;
}

const std::string& BottomBorder() {
  static const std::string border = [] {
    std::string line = Cp866("└");
    for (int c = 1; c <= kColumns; ++c) {
      if (c > 1) line += Cp866("┴");
      for (int i = 0; i < 14; ++i) line += Cp866("─");
    }
    return line + Cp866("┘");
  }();
  return border;
}

int CellColumnX(int column) {
  return 3 + 15 * (column - 1);
}

DeviceEntry& CurrentEntry() {
  return DeviceTable[PrintSettings.CurrentDevice];
}

void SetPalette() {
  Screen.ColourPalette[14] = 0x31;
  Screen.ColourPalette[15] = 0x3E;
  Screen.MonoPalette[1] = 0x70;
  Screen.MonoPalette[2] = 0x0F;
  Screen.MonoPalette[9] = 0x70;
  Screen.MonoPalette[14] = 0x70;
  Screen.MonoPalette[15] = 0x70;
}

// Heap of records 1..n, the largest (the one that belongs last) on top.
void SiftDown(DirList& list, int root, int n) {
  for (;;) {
    int child = 2 * root;
    if (child > n) return;
    if (child < n && EntryAfter(list[child + 1], list[child])) ++child;
    if (!EntryAfter(list[child], list[root])) return;
    std::swap(list[root], list[child]);
    root = child;
  }
}

void BuildHeap(DirList& list, int n) {
  for (int i = n / 2; i >= 1; --i) SiftDown(list, i, n);
}

void SortHeap(DirList& list, int n) {
  for (int last = n; last > 1; --last) {
    std::swap(list[1], list[last]);
    SiftDown(list, 1, last - 1);
  }
}

class FileSelection {
 public:
  explicit FileSelection(std::string& file_name) : file_name_(file_name) {}

  void Run() {
    PushColours();
    SetPalette();
    try {
      list_.resize(kDirListCapacity + 1);
    } catch (const std::bad_alloc&) {
      platform::RunTimeError(kHeapExhausted);
    }
    WriteHeader();
    for (int c = 1; c <= kColumns; ++c) {
      for (int r = 1; r <= kRows; ++r) WriteText(CellColumnX(c), r + 1, 16, 1, EmptyCell(), 0);
    }
    WriteText(3, 17, 76, 1, BottomBorder(), kFileCell);
    column_ = 3;
    row_ = kRows;
    ReadDirectory();
    while (!chosen_) HandleKey();
    list_.clear();
    list_.shrink_to_fit();
    PopColours();
  }

 private:
  int RecordAt(int column, int row) const { return top_ + kRows * (column - 1) + (row - 1); }
  bool ShowsEntry(int column, int row) const {
    const int i = RecordAt(column, row);
    return i >= 1 && i <= n_;
  }
  bool IsDirectoryAt(int column, int row) const {
    return ShowsEntry(column, row) && list_[RecordAt(column, row)].IsDirectory != 0;
  }

  void WriteHeader() {
    std::string path;
    platform::dos::GetCurrentDirectory(0, path);
    std::string note;
    if (total_ > kDirListCapacity) {
      note = Cp866("  (первые ") + std::to_string(kDirListCapacity) + Cp866(" из ") +
             std::to_string(total_) + ")";
    }
    // A path too long for the header keeps its end, the part the user is in.
    const std::size_t room = 76 - 2 - note.size();
    if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
    WriteText(3, 1, 76, 1, "  " + path + note, kHeader);
  }

  void WriteInCursorCell(const std::string& text, ColourIndex colour) {
    WriteText(CellColumnX(column_) + 1, row_ + 1, 14, 1, text, colour);
  }

  // Reads the current directory into records 1..n and sorts them. Of a
  // directory of more entries than the list holds, the ones that sort first
  // are kept: the list is then a heap whose top, the entry that belongs
  // last, gives way to every smaller newcomer. False when the directory
  // cannot be listed (it vanished, or it may not be read).
  bool ReadEntries() {
    n_ = 0;
    total_ = 0;
    bool heap = false;
    DirSearch search;
    std::string name;
    for (std::uint8_t attribute = ReadDirEntry(search, true, name); attribute != kEndOfListing;
         attribute = ReadDirEntry(search, false, name)) {
      if (name == ".") continue;
      ++total_;
      DirEntry entry{std::move(name), static_cast<std::uint8_t>(attribute & kDirectoryBit)};
      if (n_ < kDirListCapacity) {
        list_[++n_] = std::move(entry);
      } else {
        if (!heap) {
          BuildHeap(list_, n_);
          heap = true;
        }
        if (EntryAfter(list_[1], entry)) {
          list_[1] = std::move(entry);
          SiftDown(list_, 1, n_);
        }
      }
      if (total_ == kMessageAt) WriteInCursorCell(Cp866("  Чтение ...  "), kMessage);
    }
    if (search.error != kDosNoMoreFiles && search.error != 0) {
      failure_ = search.error;
      n_ = 0;
      total_ = 0;
      return false;
    }
    if (n_ >= kMessageAt) WriteInCursorCell(Cp866(" Cортировка..."), kMessage);
    if (heap) {
      SortHeap(list_, n_);
    } else {
      SortDirList(list_, n_);
    }
    return true;
  }

  void ShowFailure(int error) {
    WriteInCursorCell(error == kDosAccessDenied ? Cp866("  Нет доступа ") : Cp866(" Нет каталога "),
                      kFailure);
    platform::Bell();
    platform::Delay(kMessageDelay_ms);
  }

  // Reads the current directory and shows it. A directory that cannot be
  // listed is left for its nearest readable parent; when not even the root
  // can be read, the listing stays empty.
  void ReadDirectory() {
    if (!ReadEntries()) {
      ShowFailure(failure_);
      std::string path, parent;
      platform::dos::GetCurrentDirectory(0, path);
      for (;;) {
        if (platform::dos::ChangeDirectory("..") != 0) break;
        platform::dos::GetCurrentDirectory(0, parent);
        if (parent == path) break;  // the root: nowhere further up
        path = parent;
        SetSavedPosition(1, 1, 1);
        if (ReadEntries()) break;
      }
    }
    ShowListing();
  }

  // Shows the listing just read at the device's saved position.
  void ShowListing() {
    const DeviceEntry& entry = CurrentEntry();
    column_ = entry.ListColumn;
    row_ = entry.ListRow;
    top_ = entry.ListTop;
    if (column_ < 1 || column_ > kColumns || row_ < 1 || row_ > kRows || top_ < 1 || top_ > n_) {
      // The saved position lies outside this listing (it has shrunk since,
      // or another diskette is in the drive): start again at the first entry.
      column_ = 1;
      row_ = 1;
      top_ = 1;
    }
    previous_column_ = column_;
    previous_row_ = row_;
    WriteHeader();
    if (!ShowsEntry(column_, row_)) MoveToLastEntryOfPage();
    DrawPage();
  }

  void SetSavedPosition(int column, int row, int top) {
    DeviceEntry& entry = CurrentEntry();
    entry.ListColumn = static_cast<std::int16_t>(column);
    entry.ListRow = static_cast<std::int16_t>(row);
    entry.ListTop = static_cast<std::int16_t>(top);
  }

  void DrawPage() {
    for (int c = 1; c <= kColumns; ++c) {
      for (int r = 1; r <= kRows; ++r) {
        if (!ShowsEntry(c, r)) {
          WriteText(CellColumnX(c), r + 1, 16, 1, EmptyCell(), kFileCell);
          continue;
        }
        const DirEntry& entry = list_[RecordAt(c, r)];
        WriteText(CellColumnX(c), r + 1, 16, 1, Cp866("│ ") + CellText(entry.Name) + Cp866(" │"),
                  entry.IsDirectory ? kDirectoryCell : kFileCell);
      }
    }
    WriteText(3, 17, 76, 1, BottomBorder(), kFileCell);
    PaintCursor();
  }

  void PaintCursor() {
    PaintArea(CellColumnX(previous_column_) + 1, previous_row_ + 1, 14, 1,
              IsDirectoryAt(previous_column_, previous_row_) ? kDirectoryCell : kFileCell);
    PaintArea(CellColumnX(column_) + 1, row_ + 1, 14, 1,
              IsDirectoryAt(column_, row_) ? kCursorOnDirectory : kCursorOnFile);
    previous_column_ = column_;
    previous_row_ = row_;
  }

  // The last cell of the page that shows an entry, searched from the bottom
  // right; (1, 1) when the page shows none.
  void MoveToLastEntryOfPage() {
    for (int c = kColumns; c >= 1; --c) {
      for (int r = kRows; r >= 1; --r) {
        if (ShowsEntry(c, r)) {
          column_ = c;
          row_ = r;
          return;
        }
      }
    }
    column_ = 1;
    row_ = 1;
  }

  void HandleKey() {
    const platform::BiosKey key = platform::ReadBiosKey();
    if (key.character == platform::kEnter) {
      Choose();
      return;
    }
    if (key.character == platform::kEsc) {
      n_ = 0;  // the choice comes out empty
      Choose();
      return;
    }
    if (!key.extended()) return;
    const std::uint8_t scan = key.scan;
    if (scan == platform::kScanF1) {
      ShowHelp(kHelpTopic);
      return;
    }
    switch (scan) {
      case platform::kScanHome:
      case platform::kScanUp:
      case platform::kScanPgUp:
      case platform::kScanLeft:
      case platform::kScanRight:
      case platform::kScanEnd:
      case platform::kScanDown:
      case platform::kScanPgDn:
        Move(scan);
        return;
      default:
        return;
    }
  }

  void Move(std::uint8_t scan) {
    // Each of these cases either scrolls (and so redraws and ends the move)
    // or falls through to the wrap and the search for an entry below.
    switch (scan) {
      case platform::kScanUp:
        --row_;
        break;
      case platform::kScanDown:
        ++row_;
        break;
      case platform::kScanRight:
        ++column_;
        break;
      case platform::kScanLeft:
        --column_;
        if (column_ < 1) {
          if (top_ > 1) {
            top_ -= kRows;
            column_ = 1;
            if (top_ < 1) {
              top_ = 1;
              row_ = 1;
            }
            DrawPage();
            return;
          }
          column_ = 1;
          row_ = 1;
        }
        break;
      case platform::kScanHome:
        column_ = 1;
        row_ = 1;
        if (top_ > 1) {
          top_ = 1;
          DrawPage();
          return;
        }
        break;
      case platform::kScanEnd:
        column_ = kColumns;
        row_ = kRows;
        if (n_ > kCellsPerPage) {
          top_ = n_ - (kCellsPerPage - 1);
          DrawPage();
          return;
        }
        break;
      case platform::kScanPgUp:
        column_ = 1;
        row_ = 1;
        if (top_ > 1) {
          top_ -= kCellsPerPage;
          if (top_ < 1) top_ = 1;
          DrawPage();
          return;
        }
        break;
      case platform::kScanPgDn:
        if (top_ + kCellsPerPage <= n_) {
          top_ += kCellsPerPage;
          column_ = 1;
          row_ = 1;
          DrawPage();
          return;
        }
        column_ = kColumns;
        row_ = kRows;
        break;
      default:
        return;
    }
    if (row_ < 1) {
      row_ = kRows;
      --column_;
    } else if (row_ > kRows) {
      row_ = 1;
      ++column_;
    }
    if (column_ < 1) {
      if (top_ > 1) {
        top_ -= kRows;
        column_ = 1;
        if (top_ < 1) {
          row_ = top_ + (kRows - 1);  // the entry just before the old first cell
          top_ = 1;
        }
        DrawPage();
        return;
      }
      column_ = 1;
      row_ = 1;
    }
    if (column_ > kColumns) {
      if (top_ + kCellsPerPage <= n_) {
        top_ += kRows;
        column_ = kColumns;
        if (!ShowsEntry(column_, row_)) MoveToLastEntryOfPage();
        DrawPage();
        return;
      }
      column_ = kColumns;
      row_ = kRows;
    }
    if (!ShowsEntry(column_, row_)) MoveToLastEntryOfPage();
    if (column_ != previous_column_ || row_ != previous_row_) PaintCursor();
  }

  void Choose() {
    DirEntry chosen;
    if (n_ > 0 && ShowsEntry(column_, row_)) chosen = list_[RecordAt(column_, row_)];
    // Host names may end in blanks; the name is kept exactly as listed.
    file_name_ = chosen.Name;
    if (chosen.IsDirectory != 0) {
      EnterDirectory();
      return;
    }
    SetSavedPosition(column_, row_, top_);
    chosen_ = true;
  }

  // Enters the chosen directory and lists it from its first cell. A
  // directory that has vanished since it was listed, or that may not be
  // read, is not entered: the listing of the one shown is read again.
  void EnterDirectory() {
    std::string here;
    platform::dos::GetCurrentDirectory(0, here);
    const int error = platform::dos::ChangeDirectory(file_name_);
    if (error != 0) {
      ShowFailure(error);
      SetSavedPosition(column_, row_, top_);
      ReadDirectory();
      return;
    }
    SetSavedPosition(1, 1, 1);
    if (ReadEntries()) {
      ShowListing();
      return;
    }
    ShowFailure(failure_);
    if (platform::dos::ChangeDirectory(here) == 0) SetSavedPosition(column_, row_, top_);
    ReadDirectory();
  }

  std::string& file_name_;
  DirList list_;
  int n_ = 0;
  int total_ = 0;  // entries the directory holds (more than n_ when cut)
  int failure_ = 0;
  int top_ = 1;
  int column_ = 1;
  int row_ = 1;
  int previous_column_ = 1;
  int previous_row_ = 1;
  bool chosen_ = false;
};

}  // namespace

std::uint8_t ReadDirEntry(DirSearch& search, bool first, std::string& name) {
  search.error = first ? platform::dos::FindFirst("*.*", kSearchMask, search.record)
                       : platform::dos::FindNext(search.record);
  if (search.error != 0) {
    name.clear();
    return kEndOfListing;
  }
  name = search.record.name;
  return search.record.attribute;
}

bool EntryAfter(const DirEntry& a, const DirEntry& b) {
  if (a.IsDirectory != b.IsDirectory) return a.IsDirectory == 0;
  const std::size_t common = std::min(a.Name.size(), b.Name.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a.Name[i]);
    const auto cb = static_cast<unsigned char>(b.Name[i]);
    if (ca != cb) return ca > cb;
  }
  return a.Name.size() > b.Name.size();
}

void SortDirList(DirList& list, int n) {
  BuildHeap(list, n);
  SortHeap(list, n);
}

std::string CellText(const std::string& name) {
  if (static_cast<int>(name.size()) <= kCellNameWidth) {
    return name + std::string(kCellNameWidth - name.size(), ' ');
  }
  return name.substr(0, kCellNameWidth - 1) + "~";
}

void SelectFile(std::string& file_name) {
  FileSelection(file_name).Run();
}
