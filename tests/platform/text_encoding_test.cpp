// Recognising and converting host texts: which encoding a text is taken in,
// and what code page 866 bytes it becomes.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/encoded_text.h"

namespace platform::text {
namespace {

using encoded_text::Encoded;

std::span<const std::uint8_t> Span(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

Encoding RecognisedWhole(const std::string& bytes) {
  return Recognise(Span(bytes), true);
}

const std::string kProse =
    "Дорогой Иван Петрович! Пишу Вам по поводу нашего разговора о поставке бумаги. Склад "
    "получил сорок пачек, но счёт пришёл только на тридцать. Прошу проверить накладную и "
    "сообщить, когда ждать остальное. Съешь же ещё этих мягких французских булок, да выпей "
    "чаю. Широкая электрификация южных губерний даст мощный толчок подъёму сельского "
    "хозяйства. Вечерами дед рассказывал истории о войне и о том, как в молодости работал "
    "шофёром в северном городе.";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Code page 866 texts that are easy to take for another encoding: short
// ones, box drawing alone, pseudographics, tables whose text touches the
// frame.
const char* const kCp866Texts[] = {
    "сам",  // valid UTF-8: one character of a script the code page lacks
    "Да",
    "Ёж",
    "отчёты за квартал",
    "ИВАНОВ ИВАН",
    "ООО РОМАШКА",
    "№ 5",
    "test ─ a",
    "═══",
    "╔═══╗\r\n║   ║\r\n╚═══╝\r\n",
    "┌──┬──┐\n│  │  │\n├──┼──┤\n└──┴──┘\n",
    "░░▒▒▓▓██▄▄▀▀\n▌▐▌▐\n",
    "╔══════╗\n║Итого ║\n╚══════╝\n",
    "│Имя│Год│\n│Иван│1960│\n",
    "╔═Итого═╗ ├──Всего──┤",
    "┬╠╚┘ ┘┬┴ ╗ ═╔│",  // box drawing that does not join
    "Таблица:\n┌────┬────┐\n│ Имя│ Год│\n└────┴────┘\n",
};

TEST(TextRecognitionTest, CodePage866StaysCodePage866) {
  for (const char* text : kCp866Texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RecognisedWhole(Encoded(text, "CP866")), Encoding::kCp866);
  }
  // Russian prose of every length, alone and in a frame.
  const std::vector<std::string> words = Words(kProse);
  std::string prefix;
  std::string framed = "╔════════════════════╗\r\n";
  for (const std::string& word : words) {
    prefix += word + " ";
    framed += "║ " + word + " ║\r\n";
    SCOPED_TRACE(prefix);
    ASSERT_EQ(RecognisedWhole(Encoded(prefix, "CP866")), Encoding::kCp866);
    ASSERT_EQ(RecognisedWhole(Encoded(framed + "╚══╝", "CP866")), Encoding::kCp866);
  }
}

TEST(TextRecognitionTest, OtherEncodingsOfAText) {
  const std::string letter = kProse + "\r\nИтого: 40 пачек.\r\n";
  const std::string table =
      "┌───────┬────┐\n│ Товар │ Шт │\n├───────┼────┤\n│ Бумага│ 40 │\n"
      "└───────┴────┘\n" +
      kProse;
  struct Case {
    const char* name;
    std::string bytes;
    Encoding expected;
  } const cases[] = {
      {"UTF-8", letter, Encoding::kUtf8},
      {"UTF-8 table", table, Encoding::kUtf8},
      {"UTF-8 short", "Да", Encoding::kUtf8},
      {"UTF-8 quotes only", "say \xE2\x80\x9Chi\xE2\x80\x9D", Encoding::kUtf8},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + letter, Encoding::kUtf8},
      {"a mark before plain ASCII", "\xEF\xBB\xBFplain", Encoding::kUtf8},
      {"plain ASCII", "plain text\r\n", Encoding::kCp866},
      {"Windows-1251", Encoded(letter, "CP1251"), Encoding::kWindows1251},
      {"Windows-1251 sentence", Encoded("Прошу проверить накладную.", "CP1251"),
       Encoding::kWindows1251},
      {"KOI8-R", Encoded(letter, "KOI8-R"), Encoding::kKoi8r},
      {"KOI8-R table", Encoded(table, "KOI8-R"), Encoding::kKoi8r},
      {"code page 866", Encoded(letter, "CP866"), Encoding::kCp866},
      {"code page 866 table", Encoded(table, "CP866"), Encoding::kCp866},
      // Not UTF-8 once a byte is invalid.
      {"invalid UTF-8", "Да\xFF", Encoding::kCp866},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecognisedWhole(c.bytes), c.expected);
  }
}

// One-line texts of 20 letters and more, each in the four encodings: a
// short Windows-1251 or KOI8-R sentence is no code page 866 text, and a
// code page 866 one stays what it is.
TEST(TextRecognitionTest, ShortSentencesInEveryEncoding) {
  const char* const sentences[] = {
      "Прошу проверить накладную.",
      "Позвоните мне после обеда, пожалуйста.",
      "Принтер снова зажевал ленту.",
      "Купите хлеба и молока по дороге.",
      "Приказ о назначении главного инженера.",
      "Договор подписан обеими сторонами.",
      "ПРОТОКОЛ ОБЩЕГО СОБРАНИЯ ЖИЛЬЦОВ",
      "Щука плавает в тихой речной заводи.",
      "Ёлка стоит в углу большой комнаты.",
      "В субботу едем на дачу сажать картошку.",
      "Отчёт за третий квартал готов.",
      "Цены указаны с учётом налога.",
      "Хочу чаю с лимоном и мёдом.",
      "Лифт не работает до среды.",
      "Объём работ утверждён заказчиком.",
      "Кто последний в очереди к врачу?",
      "Юрист принимает по четвергам.",
      "Не забудь выключить свет.",
      "Яблоки поспели в старом саду.",
      "Ремонт обуви и часов недорого.",
  };
  struct Form {
    const char* iconv_name;
    Encoding encoding;
  } const forms[] = {
      {"CP866", Encoding::kCp866},
      {"CP1251", Encoding::kWindows1251},
      {"KOI8-R", Encoding::kKoi8r},
      {"UTF-8", Encoding::kUtf8},
  };
  for (const char* sentence : sentences) {
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(form.iconv_name) + ": " + sentence);
      EXPECT_EQ(RecognisedWhole(Encoded(sentence, form.iconv_name)), form.encoding);
      EXPECT_EQ(RecognisedWhole(Encoded(std::string(sentence) + "\n", form.iconv_name)),
                form.encoding);
    }
  }
}

TEST(TextRecognitionTest, ASampleMayCutACharacterAtItsEnd) {
  const std::string text = "Привет";
  const std::string cut = text.substr(0, text.size() - 1);
  EXPECT_EQ(Recognise(Span(cut), false), Encoding::kUtf8);
  EXPECT_EQ(Recognise(Span(cut), true), Encoding::kCp866);  // the whole text: invalid
}

// Every chunking of the input gives the same output.
std::string Converted(Encoding from, const std::string& bytes, std::size_t chunk,
                      std::uint64_t* unmatched = nullptr) {
  Cp866Converter converter(from);
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    converter.Put(Span(bytes.substr(at, chunk)), out);
  converter.End(out);
  if (unmatched) *unmatched = converter.Unmatched();
  return out;
}

TEST(TextConversionTest, EveryCharacterBecomesItsCodeOrItsNearestEquivalent) {
  struct Case {
    const char* name;
    Encoding from;
    std::string bytes;
    std::string cp866_utf8;  // the expected code page 866 text, written in UTF-8
    std::uint64_t unmatched;
  } const cases[] = {
      {"letters and frames", Encoding::kUtf8, "Итого ║ total ╚═╝ №5 ё", "Итого ║ total ╚═╝ №5 ё",
       0},
      {"quotes", Encoding::kUtf8, "«а» „б“ “в” ‘г’ ‹д›", "\"а\" \"б\" \"в\" 'г' 'д'", 0},
      {"dashes and minus", Encoding::kUtf8, "а–б—в−г‐д", "а-б-в-г-д", 0},
      {"ellipsis and blanks", Encoding::kUtf8, "да…\u00A0нет\u2009!", "да... нет !", 0},
      {"none: one ? each", Encoding::kUtf8, "a€b😀c中文", "a?b?c??", 4},
      {"a mark after the start of one", Encoding::kUtf8, "\xEF\xBB\xEF\xBB\xBF", "???", 3},
      // F7h leads no character: it is one invalid byte even at a chunk's end.
      {"a lead of no character", Encoding::kUtf8, "\xF7\xDB", "??", 2},
      {"invalid bytes", Encoding::kUtf8, "a\xFF\xC3(b\xE2\x82",
       "a?"
       "?(b??",
       4},
      {"a mark at the start only", Encoding::kUtf8,
       "\xEF\xBB\xBF"
       "a\xEF\xBB\xBF"
       "b",
       "a?b", 1},
      {"Windows-1251", Encoding::kWindows1251,
       Encoded("«Привет» — сказал он… № 5\u00A0€", "CP1251"), "\"Привет\" - сказал он... № 5 ?", 1},
      {"KOI8-R", Encoding::kKoi8r, Encoded("Счёт ╔═╗ ≤ ░", "KOI8-R"), "Счёт ╔═╗ ? ░", 1},
      {"code page 866", Encoding::kCp866, "\x80\xFF\x1A", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected =
        c.from == Encoding::kCp866 ? c.bytes : Encoded(c.cp866_utf8, "CP866");
    for (std::size_t chunk : {c.bytes.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
      std::uint64_t unmatched = 0;
      EXPECT_EQ(Converted(c.from, c.bytes, chunk, &unmatched), expected) << "chunk " << chunk;
      EXPECT_EQ(unmatched, c.unmatched) << "chunk " << chunk;
    }
  }
}

// The line of the first "?" counts line ends as the program reads them, in
// any chunking: CR LF and LF CR one each, a lone CR or LF one.
TEST(TextConversionTest, TheFirstQuestionMarkIsFoundByItsLine) {
  struct Case {
    const char* name;
    Encoding from;
    std::string bytes;
    std::uint64_t line;
  } const cases[] = {
      {"none", Encoding::kUtf8, "a\nb", 0},
      {"on the first line", Encoding::kUtf8, "a€\nb€", 1},
      {"after LF", Encoding::kUtf8, "a\n\nb€", 3},
      {"after CR LF and LF CR", Encoding::kUtf8, "a\r\nb\n\rc€", 3},
      {"after lone CRs", Encoding::kUtf8, "a\r\rb€", 3},
      {"a cut character at the end", Encoding::kUtf8, "a\nb\xD0", 2},
      {"Windows-1251", Encoding::kWindows1251, "a\r\nb\x88", 2},  // 88h: the euro sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t chunk : {c.bytes.size() + 1, std::size_t{1}, std::size_t{2}}) {
      Cp866Converter converter(c.from);
      std::string out;
      for (std::size_t at = 0; at < c.bytes.size(); at += chunk) {
        converter.Put(Span(c.bytes.substr(at, chunk)), out);
        out.clear();  // as a reader writes each piece away
      }
      converter.End(out);
      EXPECT_EQ(converter.FirstUnmatchedLine(), c.line) << "chunk " << chunk;
    }
  }
}

TEST(TextConversionTest, ACharacterCutAtTheEndBecomesQuestionMarks) {
  std::uint64_t unmatched = 0;
  EXPECT_EQ(Converted(Encoding::kUtf8, "ab\xD0", 1, &unmatched), "ab?");
  EXPECT_EQ(unmatched, 1u);
  EXPECT_EQ(Converted(Encoding::kUtf8, "\xEF\xBB", 1, &unmatched), "??");
}

TEST(TextStreamTest, HoldsTheSampleThenConverts) {
  // Short: decided at the end.
  Cp866Stream small(std::nullopt);
  std::string out;
  small.Put(Span(std::string("Привет")), out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(small.Source(), std::nullopt);
  small.End(out);
  EXPECT_EQ(out, Encoded("Привет", "CP866"));
  EXPECT_EQ(small.Source(), Encoding::kUtf8);

  // Long: decided once the sample is full, in the middle of a chunk.
  std::string text;
  while (text.size() < kRecognitionSample + 100) text += kProse + "\n";
  Cp866Stream large(std::nullopt);
  out.clear();
  large.Put(Span(text.substr(0, kRecognitionSample - 10)), out);
  EXPECT_EQ(out, "");
  large.Put(Span(text.substr(kRecognitionSample - 10)), out);
  EXPECT_EQ(large.Source(), Encoding::kUtf8);
  large.End(out);
  EXPECT_EQ(out, Converted(Encoding::kUtf8, text, text.size()));

  // Forced: nothing is held.
  Cp866Stream forced(Encoding::kKoi8r);
  out.clear();
  forced.Put(Span(Encoded("Да", "KOI8-R")), out);
  EXPECT_EQ(out, Encoded("Да", "CP866"));
}

TEST(TextEncodingNamesTest, NamesOfTheConfigurationAndTheCommandLine) {
  EXPECT_EQ(EncodingOfName("cp866"), Encoding::kCp866);
  EXPECT_EQ(EncodingOfName("UTF-8"), Encoding::kUtf8);
  EXPECT_EQ(EncodingOfName("Windows-1251"), Encoding::kWindows1251);
  EXPECT_EQ(EncodingOfName("koi8-r"), Encoding::kKoi8r);
  EXPECT_EQ(EncodingOfName("auto"), std::nullopt);
  EXPECT_EQ(EncodingOfName("latin-1"), std::nullopt);
}

}  // namespace
}  // namespace platform::text
