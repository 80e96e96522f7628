# Writes a help2man include file with a SUBCOMMANDS section: the --help of
# every subcommand the batch tool lists, so that its manual page follows the
# program. Run as: cmake -DCLI=path/to/velmora-cli -DOUTPUT=file.h2m -P this
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE top RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed")
endif()

string(FIND "${top}" "Subcommands:" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${CLI} --help lists no subcommands")
endif()
string(SUBSTRING "${top}" ${at} -1 listed)
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${listed}")

# roff: backslashes doubled, a leading dot or quote kept as text.
function(as_roff text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page "[subcommands]\n")
foreach(name ${names})
  string(STRIP "${name}" name)
  execute_process(COMMAND ${CLI} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${name} --help failed")
  endif()
  string(STRIP "${help}" help)
  as_roff("${help}" help)
  string(APPEND page ".SS ${name}\n.nf\n${help}\n.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${page}")
