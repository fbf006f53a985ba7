/*
 * Builds one line of text from a PrinterTrouble: the port, then either a failed command's own
 * message or the target followed by a reason. The reason is worded from the condition and, for a
 * failure, from the fault, with errno values turned into words where there are some. Lengths are
 * counted in UTF-8 characters, not bytes, because a Cyrillic letter takes two bytes.
 */
#include "printer/printer_trouble_text.h"

#include <cerrno>

namespace {

using platform::PrinterCondition;
using platform::PrinterFault;

const char* ErrorText(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "нет такого файла";
    case ENXIO:
    case ENODEV:
      return "нет устройства";
    case EACCES:
    case EPERM:
      return "нет доступа";
    case ENOSPC:
    case EDQUOT:
      return "нет места на диске";
    case EROFS:
      return "диск только для чтения";
    case EISDIR:
      return "это папка";
    case ENOTDIR:
      return "нет такой папки";
    case EPIPE:
      return "канал закрыт";
    case EIO:
      return "ошибка ввода-вывода";
    case EBUSY:
      return "устройство занято";
    case ENOEXEC:
      return "не программа";
    default:
      return nullptr;
  }
}

// An errno value that ErrorText has no words for is given by its number, so the reason is never
// empty.
std::string ErrorReason(int error_number) {
  const char* text = ErrorText(error_number);
  return text != nullptr ? text : "ошибка " + std::to_string(error_number);
}

// The text after the target: ": причина" or " сказуемое" of a program.
std::string Reason(const platform::PrinterTrouble& t) {
  switch (t.condition) {
    case PrinterCondition::kReady:
      return "";
    case PrinterCondition::kNoPrinter:
      return "порт не подключён";
    case PrinterCondition::kBusy:
      return ": принтер занят";
    case PrinterCondition::kNotReady:
      return (t.status_flags & platform::kPrinterOutOfPaper) != 0 ? ": нет бумаги"
                                                                  : ": принтер не на связи";
    case PrinterCondition::kFailed:
      break;
  }
  switch (t.fault) {
    case PrinterFault::kCannotOpen:
      // A device that is not there is the usual case of a missing printer.
      if (!t.command && t.error_number == ENOENT) return ": нет устройства";
      return ": " + ErrorReason(t.error_number);
    case PrinterFault::kCannotStart:
      if (t.error_number == ENOENT) return ": нет такой программы";
      return ": " + ErrorReason(t.error_number);
    case PrinterFault::kWriteFailed:
      return ": " + ErrorReason(t.error_number);
    case PrinterFault::kExitStatus:
      return " завершилась с кодом " + std::to_string(t.exit_status);
    case PrinterFault::kKilled:
      return " прервана сигналом " + std::to_string(t.signal_number);
    case PrinterFault::kUnread:
      return " не прочла " + std::to_string(t.unread_bytes) + " байт";
    case PrinterFault::kNoEnd:
      return " не завершилась";
    case PrinterFault::kNone:
      break;
  }
  return ": сбой";
}

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "нет" is 6 bytes but 3
// characters.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char byte : utf8)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}

// The last `count` characters.
std::string LastCharacters(const std::string& utf8, std::size_t count) {
  std::size_t start = utf8.size();
  for (std::size_t kept = 0; start > 0 && kept < count;) {
    --start;
    // A character counts once its lead byte is reached, so the cut never falls inside one.
    if ((static_cast<unsigned char>(utf8[start]) & 0xC0) != 0x80) ++kept;
  }
  return utf8.substr(start);
}

std::string FirstCharacters(const std::string& utf8, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t kept = 0; end < utf8.size(); ++end) {
    // Stops at the lead byte of the character after the last one kept, so that one keeps its
    // continuation bytes: with count 2, "нет" is cut at byte 4.
    if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && kept++ == count) break;
  }
  return utf8.substr(0, end);
}

}  // namespace

std::string PrinterTroubleText(const platform::PrinterTrouble& trouble, std::size_t width) {
  const std::string head = trouble.port + ": ";
  // A command that said why it failed is quoted, cut at its end: its first
  // words say most.
  if (trouble.condition == PrinterCondition::kFailed && trouble.command &&
      !trouble.message.empty()) {
    const std::string said = head + trouble.message;
    const std::string ellipsis = "...";
    if (width == 0 || Characters(said) <= width) return said;
    // Too narrow for the ellipsis and any text; without this test the unsigned subtraction below
    // would wrap around for widths 1 and 2.
    if (width <= ellipsis.size()) return FirstCharacters(said, width);
    return FirstCharacters(said, width - ellipsis.size()) + ellipsis;
  }
  std::string reason = Reason(trouble);
  std::string target = trouble.target;
  // The head already ends in ": ", so without a target the reason's own separator would double it.
  if (target.empty() && reason.starts_with(": ")) reason.erase(0, 2);
  // This reason starts with no separator, so a target left in place would run straight into it.
  if (trouble.condition == PrinterCondition::kNoPrinter) target.clear();
  const std::string text = head + target + reason;
  if (width == 0 || Characters(text) <= width) return text;
  const std::string ellipsis = "...";
  const std::size_t fixed = Characters(head) + Characters(reason) + ellipsis.size();
  // At least one character of the target must fit. For "LPT3: " and " завершилась с кодом 1" fixed
  // is 6 + 22 + 3 = 31, so width 40 keeps the target's last 9 characters.
  if (fixed < width && !target.empty())
    return head + ellipsis + LastCharacters(target, width - fixed) + reason;
  return FirstCharacters(text, width);
}
