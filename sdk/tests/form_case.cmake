# The sdk's forms round trip.  The menu bar: form -> zvform -> assembly ->
# image -> zvdump, whose lines under the menu-bar item are the form again.
# The window: form -> zvform -> descriptor bytes -> zvform --print, the form
# again.
# Arguments: AS CC INCLUDE ZVLINK ZVDUMP ZVFORM FORMS WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(WRITE ${WORK}/plugins.s ".data\n.globl _ZvPlugins\n_ZvPlugins: .long 0\n")
run(as ${AS} -o ${WORK}/plugins.o ${WORK}/plugins.s)
run(zvform ${ZVFORM} ${FORMS}/menubar.form -o ${WORK}/menubar.s --symbol ZvMenuBar)
run(as ${AS} -o ${WORK}/menubar.o ${WORK}/menubar.s)
run(cc ${CC} -O1 -ffreestanding -fno-builtin -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-ident
           -fno-omit-frame-pointer -fno-optimize-sibling-calls -Wall -Werror -I ${INCLUDE}
           -c ${FORMS}/menubar_image.c -o ${WORK}/image.o)
run(zvlink ${ZVLINK} -o ${WORK}/image.zvi ${WORK}/image.o ${WORK}/menubar.o ${WORK}/plugins.o)
run(zvdump ${ZVDUMP} ${WORK}/image.zvi)
# The lines after the item's own, each without the four spaces of indent.
string(REPLACE ";" "\\;" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(block "")
set(inside OFF)
foreach(line IN LISTS lines)
  if(line STREQUAL "  item 1: menu bar")
    set(inside ON)
  elseif(inside AND line MATCHES "^    ")
    string(SUBSTRING "${line}" 4 -1 line)
    string(APPEND block "${line}\n")
  else()
    set(inside OFF)
  endif()
endforeach()
file(READ ${FORMS}/menubar.form form)
if(NOT block STREQUAL form)
  message(FATAL_ERROR "zvdump printed the menu bar as:\n${block}\ninstead of:\n${form}\n(whole dump:\n${out})")
endif()

run(zvform ${ZVFORM} ${FORMS}/chat.form -o ${WORK}/chat.bin)
run(zvform ${ZVFORM} --print window ${WORK}/chat.bin)
file(READ ${FORMS}/chat.form form)
if(NOT out STREQUAL form)
  message(FATAL_ERROR "zvform --print gave:\n${out}\ninstead of:\n${form}")
endif()
