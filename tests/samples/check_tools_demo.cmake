# Runs the tool components' host on a fresh copy of the sample session, checks what it
# printed, renders the page it printed with ghostscript and probes it: the title block's ink
# in the bottom right corner and nowhere in the bottom left, the title at the top.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/session")
file(GLOB session_files "${SAMPLES}/session/plant.*")
file(COPY ${session_files} "${SAMPLES}/tools/titleblock.CGM" DESTINATION "${WORK}/session")
file(COPY "${SAMPLES}/tools/titleblock.CGM" DESTINATION "${WORK}")
execute_process(COMMAND "${DEMO}" session/plant.ini "${SAMPLES}/tools/titleblock.txt"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/output.txt" "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the tools demo failed (${status}); its output is in ${WORK}/output.txt\n${err}")
endif()
foreach(expected "tools: CVGCommandSetZoomInMode checked before no"
                 "tools: CVGCommandSetZoomInMode checked after yes"
                 "tools: AlgoFoo: Unknown command name on AlgoFoo"
                 "tools: title blocks read yes" "tools: printed title_block_print.pdf"
                 "tools: document modified after printing no")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${expected}\" missing in ${WORK}/output.txt")
  endif()
endforeach()
if(err MATCHES "CvToolsComp V2.3")
  message(FATAL_ERROR "a print step failed:\n${err}")
endif()

# The page as 8-bit grey pixels at 40 dots per inch.
execute_process(COMMAND "${GS}" -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -r40
                        -sOutputFile=page.pgm title_block_print.pdf
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ghostscript could not render the page (${status})\n${err}")
endif()
file(READ "${WORK}/page.pgm" head LIMIT 200)
string(REGEX MATCH "P5\n(#[^\n]*\n)*([0-9]+) ([0-9]+)\n255\n" header "${head}")
set(width ${CMAKE_MATCH_2})
set(height ${CMAKE_MATCH_3})
string(LENGTH "${header}" offset)
math(EXPR size "${width} * ${height}")
file(READ "${WORK}/page.pgm" pixels OFFSET ${offset} LIMIT ${size} HEX)

# The darkest grey in the box of fractions of the page (x0 y0 x1 y1, from the top left).
function(darkest x0 y0 x1 y1 result)
  math(EXPR left "${width} * ${x0} / 100")
  math(EXPR right "${width} * ${x1} / 100")
  math(EXPR top "${height} * ${y0} / 100")
  math(EXPR bottom "${height} * ${y1} / 100")
  set(min 255)
  foreach(y RANGE ${top} ${bottom})
    math(EXPR at "(${y} * ${width} + ${left}) * 2")
    math(EXPR count "(${right} - ${left} + 1) * 2")
    string(SUBSTRING "${pixels}" ${at} ${count} row)
    string(REGEX MATCHALL ".." values "${row}")
    foreach(v IN LISTS values)
      math(EXPR grey "0x${v}")
      if(grey LESS min)
        set(min ${grey})
      endif()
    endforeach()
  endforeach()
  set(${result} ${min} PARENT_SCOPE)
endfunction()

darkest(60 92 90 96 corner)
darkest(10 92 40 96 otherCorner)
darkest(40 0 60 3 title)
if(NOT corner LESS 230)
  message(FATAL_ERROR "no title block in the bottom right corner (darkest grey ${corner})")
endif()
if(otherCorner LESS 250)
  message(FATAL_ERROR "ink in the bottom left corner (darkest grey ${otherCorner})")
endif()
if(NOT title LESS 128)
  message(FATAL_ERROR "no title at the top of the page (darkest grey ${title})")
endif()
message(STATUS "page ${width} x ${height}: corner ${corner}, other corner ${otherCorner}, title ${title}")
