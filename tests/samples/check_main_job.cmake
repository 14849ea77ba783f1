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
