# Every fuzz target, with the libraries it links: the one list that both the libFuzzer build
# (CMakeLists.txt here) and the replays of every other build (replay/CMakeLists.txt) read. The
# file that includes it defines first what a target becomes there:
#   fuzz_target(name LIBRARIES library... [OPTIONS libFuzzer option...] [POSIX_ONLY])
# OPTIONS go to libFuzzer when it fuzzes; POSIX_ONLY targets are not built for Windows.

fuzz_target(fuzz_parse_date_time LIBRARIES samples)
fuzz_target(fuzz_parse_number LIBRARIES samples)
fuzz_target(fuzz_str_to_int LIBRARIES samples)
# Reads its input through a memfd_create file, Linux's.
fuzz_target(fuzz_string_list LIBRARIES datastore POSIX_ONLY)
fuzz_target(fuzz_volume_text LIBRARIES form OPTIONS -max_len=10)  # a value is 10 bytes
fuzz_target(fuzz_date_time_paths LIBRARIES samples)
fuzz_target(fuzz_number_paths LIBRARIES samples)
# Writes its trees into a scratch folder made by mkdtemp.
fuzz_target(fuzz_report LIBRARIES report_program form POSIX_ONLY)
fuzz_target(fuzz_report_options LIBRARIES report_program)
