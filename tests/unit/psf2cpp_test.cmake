# The font converter on the real console fonts: it names every cell that its
# sources leave without the code page 437 character and writes nothing, and it
# refuses a font read the wrong way.
#   cmake -DPSF2CPP=<tool> -DFONT_DIR=<decompressed .psf> -DOUT_DIR=<scratch> -P psf2cpp_test.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})

# (";" splits a list here: the patterns match it with ".")
# name | expected exit | stream | regular expression | the arguments after the two outputs, one a field
set(cases
    "cp865 alone lacks three cells|1|err|^psf2cpp: 8x14: no source font holds the code page 437 character of these cells: 0x9B \\(U\\+00A2\\) 0x9D \\(U\\+00A5\\) 0xAF \\(U\\+00BB\\). sources tried: cp865=cp865-8x14.psf\n$|8x14|cp865=${FONT_DIR}/cp865-8x14.psf"
    "cp850 after cp865 fills them|0|out|^psf2cpp: 8x14: 253 cells from cp865-8x14.psf \\(cp865\\). 3 cells from cp850-8x14.psf \\(cp850\\): 0x9B 0x9D 0xAF\n$|8x14|cp865=${FONT_DIR}/cp865-8x14.psf|cp850=${FONT_DIR}/cp850-8x14.psf"
    "a font without a table read as unicode|1|err|cp865-8x8.psf has no Unicode table|8x8|unicode=${FONT_DIR}/cp865-8x8.psf"
    "a font with a table read by position|1|err|default8x16.psf has a Unicode table|8x16|cp850=${FONT_DIR}/default8x16.psf")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 want_rc)
  list(GET fields 2 stream)
  list(GET fields 3 pattern)
  list(SUBLIST fields 4 -1 args)
  set(fonts ${OUT_DIR}/fonts.cpp)
  set(files ${OUT_DIR}/files.cpp)
  file(REMOVE ${fonts} ${files})
  execute_process(COMMAND ${PSF2CPP} ${fonts} ${files} ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${${stream}}")
  set(written FALSE)
  if(EXISTS ${fonts} OR EXISTS ${files})
    set(written TRUE)
  endif()
  if(NOT rc EQUAL want_rc OR NOT text MATCHES "${pattern}" OR (want_rc AND written))
    message(SEND_ERROR "${name}: exit ${rc} (want ${want_rc}), outputs written: ${written}\n"
                       "stdout: ${out}\nstderr: ${err}\nwanted on std${stream}: ${pattern}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
