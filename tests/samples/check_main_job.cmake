# Runs the sample in a fresh folder with its own copy of the symbol folder and checks that every
# step went through, that the saved net came back the same, that the journal holds no error line
# the sample does not explain, and that the pictures and files it reports were written.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SAMPLES}/symbols" DESTINATION "${WORK}")
file(COPY "${SAMPLES}/plan.dxf" DESTINATION "${WORK}/symbols")

execute_process(COMMAND "${SAMPLE}" "${SAMPLES}/vesk.par"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/output.txt" "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the sample failed (${status}); its output is in ${WORK}/output.txt\n${err}")
endif()

foreach(expected IN ITEMS
        "names, positions and links match"
        "error lines in the journal: 1\n"
        "files written by this run")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${expected}\" missing from ${WORK}/output.txt")
  endif()
endforeach()
string(FIND "${out}" ": not expected" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "an unexplained error line in the journal: see ${WORK}/output.txt")
endif()

foreach(file IN ITEMS vesk_sample.png vesk_legend.png vesk_tools.png vesk_sample.ps
        vesk_sample.pdf vesk_sample.bmp vesk_sample.cvv overview.emf sample_net.RES
        sample_session.CTX water.bin symbols/title_block.CGM)
  if(NOT EXISTS "${WORK}/${file}")
    message(FATAL_ERROR "${file} not written")
  endif()
  string(FIND "${out}" "  ${file} (" listed)
  if(listed EQUAL -1)
    message(FATAL_ERROR "${file} missing from the list of files written")
  endif()
endforeach()

# Every picture shows the net, as a person opening it would see it: colours, not one blank
# page, and the stations in the bitmap of the overview window. The PostScript and PDF pages
# are looked at through ghostscript, when it is installed.
if(PROBE)
  set(pictures vesk_sample.png vesk_sample.bmp vesk_legend.png vesk_tools.png)
  find_program(GS gs)
  if(GS)
    foreach(page vesk_sample.ps vesk_sample.pdf)
      execute_process(COMMAND "${GS}" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r50
                              -dLastPage=1 "-sOutputFile=${WORK}/${page}.png" "${WORK}/${page}"
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "ghostscript cannot read ${page}")
      endif()
      list(APPEND pictures ${page}.png)
    endforeach()
  endif()
  foreach(picture IN LISTS pictures)
    execute_process(COMMAND "${PROBE}" colours "${WORK}/${picture}" OUTPUT_VARIABLE colours
                    RESULT_VARIABLE status)
    string(STRIP "${colours}" colours)
    if(NOT status EQUAL 0 OR colours LESS 3)
      message(FATAL_ERROR "${picture} is blank or unreadable (${colours} colours)")
    endif()
  endforeach()
  # The bitmap of the overview window holds its stations: the grey of their discs.
  execute_process(COMMAND "${PROBE}" count "${WORK}/vesk_sample.bmp" d3d3d3 OUTPUT_VARIABLE grey)
  if(grey MATCHES "^0")
    message(FATAL_ERROR "vesk_sample.bmp shows no station")
  endif()
endif()
