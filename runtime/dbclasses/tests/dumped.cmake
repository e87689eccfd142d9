# Runs the image, then reads the database file it left beside itself with
# zvdb (check, which also brings an interrupted file back to its last
# commit, then dump) and compares the dump with the expected text.
# Arguments: RUN EXE WORK ZVDB DB ARGS EXPECT_EXIT EXPECT_STDERR EXPECTED_DUMP
file(REMOVE ${DB} ${DB}-journal)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${RUN} ${EXE} ${ARGS} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err
  OUTPUT_QUIET)
string(STRIP "${err}" err)
if(NOT rc EQUAL EXPECT_EXIT OR NOT err STREQUAL EXPECT_STDERR)
  message(FATAL_ERROR "exit ${rc}, standard error:\n${err}\nexpected exit ${EXPECT_EXIT} and:\n${EXPECT_STDERR}")
endif()
execute_process(COMMAND ${ZVDB} check ${DB} RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zvdb check exit ${rc}:\n${report}${err}")
endif()
execute_process(COMMAND ${ZVDB} dump ${DB} RESULT_VARIABLE rc OUTPUT_VARIABLE dump ERROR_VARIABLE err)
file(READ ${EXPECTED_DUMP} expected)
if(NOT rc EQUAL 0 OR NOT dump STREQUAL expected)
  message(FATAL_ERROR "zvdb dump exit ${rc} ${err}:\n${dump}\nexpected:\n${expected}")
endif()
