# What varies between runs of a suite, masked so that whole outputs compare:
# run with `sed -E -f` by the Windows end-to-end script, and read by the C++
# end-to-end harness (e2e::scrub), which takes only lines of the form
# s|REGEX|REPLACEMENT|g, as POSIX extended expressions with sed's
# replacement syntax.
s|finished in [0-9]+\.[0-9]{2}s|finished in #s|g
s|' \([0-9]+\) panicked|' (#) panicked|g
s|<[0-9]+\.[0-9]{3}s>|<#s>|g
s|"exec_time": [0-9.]+|"exec_time": #|g
