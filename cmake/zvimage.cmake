# Building application images with the sdk, and testing them under Wine.
#
# The host programs (zvlink, zvpack) come from the native build: ./x passes
# ZV_HOST_TOOLS=<build>/host/sdk to the Windows build, which compiles image
# sources with the cross compiler and assembler and runs those tools.
#
#   zv_image(NAME SOURCES a.c b.s ... [PLUGINS x.dll ...] [RESOURCES item ...]
#            [CURSORS cursor.txt ...] [ENTRY sym] [CLASSES sym] [CFLAGS ...])
#     builds NAME.exe (packed onto zvrt.exe), NAME.zvi (the image file) and
#     NAME.dev/ (the development layout).  PLUGINS are embedded in the image's
#     plug-in list (ZvPlugins, zv/zv.h).
#
#   zv_image_test(NAME <zv_image arguments>
#                 [EXPECT_STDERR text] [EXPECT_EXIT code] [EXPECT_FILES file expected ...]
#                 [LAYOUT packed|development|both] [ARGS ...])
#     one ctest test per layout, win.image.NAME (packed) and
#     win.image.NAME.dev (development files beside a plain zvrt.exe), each run
#     in a fresh folder under tools/wine-run.  Standard error must equal
#     EXPECT_STDERR (default: nothing; "\\n" in it is a line break), the exit code EXPECT_EXIT (default 0),
#     and each listed file, written by the run, the expected file's content.

find_program(ZV_IMAGE_AS NAMES i686-w64-mingw32-as)
# A build tree configured before it knew of the host tools finds them at
# their usual place.
if(ZV_WIN AND NOT ZV_HOST_TOOLS AND EXISTS ${ZV_ROOT}/build/host/sdk)
  set(ZV_HOST_TOOLS ${ZV_ROOT}/build/host/sdk)
endif()

function(zv_image name)
  cmake_parse_arguments(I "" "ENTRY;CLASSES" "SOURCES;PLUGINS;RESOURCES;CURSORS;CFLAGS" ${ARGN})
  if(NOT ZV_WIN OR ZV_BENCH)
    return()
  endif()
  set(tools ${ZV_HOST_TOOLS})
  if(NOT tools AND EXISTS ${ZV_ROOT}/build/host/sdk)
    set(tools ${ZV_ROOT}/build/host/sdk)
  endif()
  if(NOT tools)
    message(FATAL_ERROR "zv_image(${name}): set ZV_HOST_TOOLS to the native build's sdk folder (./x does)")
  endif()
  # Image code: no library, no unwind tables (the image has its own), a
  # frame pointer in every routine (the exception walk follows it), and no
  # tail calls (every call of the runtime stays a call).
  set(cflags -O1 -ffreestanding -fno-builtin -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-exceptions
      -fno-ident -fno-stack-protector -fno-optimize-sibling-calls -fno-omit-frame-pointer -mno-stack-arg-probe
      -Wall -Werror=implicit-function-declaration)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.objects)
  file(MAKE_DIRECTORY ${dir})
  set(objects)

  # The plug-in list: a chain of (next, length, 0, name length, name, library).
  set(plugins_s ${dir}/zvplugins.s)
  set(text ".data\n.balign 4\n.globl _ZvPlugins\n_ZvPlugins:\n")
  set(plugins)
  foreach(p ${I_PLUGINS})
    get_filename_component(p ${p} ABSOLUTE)
    list(APPEND plugins ${p})
  endforeach()
  list(LENGTH plugins count)
  if(count EQUAL 0)
    string(APPEND text "  .long 0\n")
  else()
    string(APPEND text "  .long .Lplugin0\n")
    set(i 0)
    foreach(p ${plugins})
      math(EXPR n "${i} + 1")
      get_filename_component(pname ${p} NAME)
      string(LENGTH "${pname}" plen)
      if(n EQUAL count)
        set(next 0)
      else()
        set(next .Lplugin${n})
      endif()
      string(APPEND text ".balign 4\n.Lplugin${i}:\n  .long ${next}, .Lend${i} - .Lbody${i}\n"
             ".Lbody${i}:\n  .long 0\n  .byte ${plen}\n  .ascii \"${pname}\"\n  .incbin \"${p}\"\n.Lend${i}:\n")
      set(i ${n})
    endforeach()
  endif()
  file(GENERATE OUTPUT ${plugins_s} CONTENT "${text}")
  add_custom_command(OUTPUT ${dir}/zvplugins.o
    COMMAND ${ZV_IMAGE_AS} -o ${dir}/zvplugins.o ${plugins_s}
    DEPENDS ${plugins_s} ${plugins} VERBATIM)
  list(APPEND objects ${dir}/zvplugins.o)

  foreach(src ${I_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(base ${src} NAME)
    get_filename_component(ext ${src} LAST_EXT)
    set(obj ${dir}/${base}.o)
    if(ext STREQUAL ".form")
      # A window or menu-bar form, at the symbol of its file's name.
      get_filename_component(stem ${src} NAME_WE)
      add_custom_command(OUTPUT ${obj}
        COMMAND ${tools}/zvform ${abs} -o ${dir}/${base}.s --symbol ${stem}
        COMMAND ${ZV_IMAGE_AS} -o ${obj} ${dir}/${base}.s
        DEPENDS ${abs} ${tools}/zvform VERBATIM)
    elseif(ext STREQUAL ".s")
      add_custom_command(OUTPUT ${obj}
        COMMAND ${ZV_IMAGE_AS} -I ${ZV_ROOT}/sdk/include -o ${obj} ${abs}
        DEPENDS ${abs} ${ZV_ROOT}/sdk/include/zv/image.s VERBATIM)
    else()
      add_custom_command(OUTPUT ${obj}
        COMMAND ${CMAKE_C_COMPILER} ${cflags} ${I_CFLAGS} -I ${ZV_ROOT}/sdk/include -c ${abs} -o ${obj}
        DEPENDS ${abs} ${ZV_ROOT}/sdk/include/zv/zv.h ${ZV_ROOT}/sdk/include/zv/image.s
                ${ZV_ROOT}/cmake/zvimage.cmake VERBATIM)
    endif()
    list(APPEND objects ${obj})
  endforeach()

  set(link_args)
  set(inputs)
  if(I_ENTRY)
    list(APPEND link_args --entry ${I_ENTRY})
  endif()
  if(I_CLASSES)
    list(APPEND link_args --classes ${I_CLASSES})
  endif()
  foreach(r ${I_RESOURCES})
    get_filename_component(r ${r} ABSOLUTE)
    list(APPEND link_args --resource ${r})
    list(APPEND inputs ${r})
  endforeach()
  foreach(c ${I_CURSORS})
    get_filename_component(c ${c} ABSOLUTE)
    list(APPEND link_args --cursor ${c})
    list(APPEND inputs ${c})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${out}.zvi ${out}.dev/code1.dat
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}.dev
    COMMAND ${tools}/zvlink ${link_args} -o ${out}.zvi --dev ${out}.dev ${objects}
    DEPENDS ${objects} ${inputs} ${tools}/zvlink VERBATIM)
  add_custom_command(OUTPUT ${out}.exe
    COMMAND ${tools}/zvpack $<TARGET_FILE:zvrt> ${out}.zvi -o ${out}.exe
    DEPENDS ${out}.zvi zvrt ${tools}/zvpack VERBATIM)
  add_custom_target(${name}_image ALL DEPENDS ${out}.exe ${out}.dev/code1.dat)
endfunction()

function(zv_image_test name)
  cmake_parse_arguments(T "" "EXPECT_STDERR;EXPECT_EXIT;LAYOUT" "EXPECT_FILES;ARGS;SOURCES;PLUGINS;RESOURCES;CURSORS;CFLAGS;ENTRY;CLASSES" ${ARGN})
  if(NOT ZV_WIN OR ZV_BENCH)
    return()
  endif()
  set(pass SOURCES ${T_SOURCES} PLUGINS ${T_PLUGINS} RESOURCES ${T_RESOURCES} CURSORS ${T_CURSORS} CFLAGS ${T_CFLAGS})
  if(T_ENTRY)
    list(APPEND pass ENTRY ${T_ENTRY})
  endif()
  if(T_CLASSES)
    list(APPEND pass CLASSES ${T_CLASSES})
  endif()
  zv_image(${name} ${pass})
  if(NOT T_LAYOUT)
    set(T_LAYOUT both)
  endif()
  if(NOT DEFINED T_EXPECT_EXIT)
    set(T_EXPECT_EXIT 0)
  endif()
  # Pairs: the file the run writes, the file (beside the test) it must equal.
  set(files)
  set(expected OFF)
  foreach(f ${T_EXPECT_FILES})
    if(expected)
      get_filename_component(f ${f} ABSOLUTE)
      set(expected OFF)
    else()
      set(expected ON)
    endif()
    list(APPEND files ${f})
  endforeach()
  string(REPLACE ";" "|" files "${files}")
  string(REPLACE ";" "|" args "${T_ARGS}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(common -DRUN=${ZV_ROOT}/tools/wine-run -DEXPECT_STDERR=${T_EXPECT_STDERR} -DEXPECT_EXIT=${T_EXPECT_EXIT}
      -DEXPECT_FILES=${files} -DARGS=${args})
  if(T_LAYOUT STREQUAL "packed" OR T_LAYOUT STREQUAL "both")
    add_test(NAME win.image.${name}
      COMMAND ${CMAKE_COMMAND} ${common} -DEXE=${out}.exe -DWORK=${out}.run -P ${ZV_ROOT}/cmake/zvimage_run.cmake)
  endif()
  if(T_LAYOUT STREQUAL "development" OR T_LAYOUT STREQUAL "both")
    add_test(NAME win.image.${name}.dev
      COMMAND ${CMAKE_COMMAND} ${common} -DEXE=$<TARGET_FILE:zvrt> -DDEV=${out}.dev -DWORK=${out}.devrun
              -P ${ZV_ROOT}/cmake/zvimage_run.cmake)
  endif()
endfunction()
