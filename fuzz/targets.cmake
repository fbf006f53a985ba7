# Every fuzz target, listed once: fuzz.sh, fuzz/CMakeLists.txt and the corpus
# replays of the ordinary build (tests/integration) read this list.
#
#   "NAME LIBRARY [LIBFUZZER OPTION...]"
#
# NAME's harness is fuzz/NAME_fuzzer.cpp, its target fuzz_NAME, its seeds
# fuzz/corpus/NAME; LIBRARY is what it fuzzes, and the options are
# libFuzzer's own for that target.
set(VERSTAK_FUZZ_TARGETS
  "page_index reader -max_len=8192"          # the page index over files sized around whole blocks, paged forward, back and searched
  "text_reader reader"                       # the text reader, paged through
  "composer printer_composer -max_len=2048"  # embedded commands and the line composer
  "vprinter vprinter"                        # the virtual printer's interpreter
  "settings settings -max_len=64"            # the settings file
  "machine_config platform"                  # the machine configuration
  "terminal_keys platform"                   # the terminal key parser
  "host_names platform"                      # host file names to code page 866 names and back
  "text_encoding platform"                   # host texts recognised and converted to code page 866
)
