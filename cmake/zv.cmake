# Build conventions shared by every folder.
#
# Source files are sorted by their names, so that a new unit needs no edit of
# any CMakeLists.txt:
#   foo.cpp            portable code: built for Windows and in the host build
#   foo_win.cpp        Windows only          foo_host.cpp   host build only
#   foo_test.cpp       tests of both builds  foo_win_test.cpp  Windows-only tests
#                                            foo_host_test.cpp host-only tests
#   foo_fuzz.cpp       a libFuzzer target (fuzz build only), seeds in foo_corpus/

if(ZV_HOST)
  set(ZV_WIN OFF)
  set(zv_flags -m32 -g -fno-omit-frame-pointer)
  if(ZV_FUZZ)
    list(APPEND zv_flags -fsanitize=address,undefined -fsanitize=fuzzer-no-link)
  elseif(ZV_BENCH)
    # Benchmarks measure optimised code, without the sanitizers.
    list(APPEND zv_flags -O2)
  else()
    list(APPEND zv_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${zv_flags})
  add_link_options(${zv_flags})
  add_compile_definitions(ZV_HOST=1)
else()
  set(ZV_WIN ON)
  add_compile_options(-fno-omit-frame-pointer -g)
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(ZV_WIN=1 _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-unused-parameter>)

# zv_sources(DIR OUT_PORTABLE OUT_TESTS OUT_FUZZ): the sources of DIR for this build.
function(zv_sources dir out_src out_tests out_fuzz)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c ${dir}/*.S)
  set(src) 
  set(tests)
  set(fuzz)
  foreach(f ${all})
    get_filename_component(n ${f} NAME_WE)
    if(n MATCHES "_fuzz$")
      list(APPEND fuzz ${f})
    elseif(n MATCHES "_win_test$")
      if(ZV_WIN)
        list(APPEND tests ${f})
      endif()
    elseif(n MATCHES "_host_test$")
      if(ZV_HOST)
        list(APPEND tests ${f})
      endif()
    elseif(n MATCHES "_test$")
      list(APPEND tests ${f})
    elseif(n MATCHES "_win$")
      if(ZV_WIN)
        list(APPEND src ${f})
      endif()
    elseif(n MATCHES "_host$")
      if(ZV_HOST)
        list(APPEND src ${f})
      endif()
    else()
      list(APPEND src ${f})
    endif()
  endforeach()
  set(${out_src} ${src} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
  set(${out_fuzz} ${fuzz} PARENT_SCOPE)
endfunction()

# How a test program of this build is run: directly, or under Wine.
if(ZV_WIN)
  set(ZV_RUN ${ZV_ROOT}/tools/wine-run)
else()
  set(ZV_RUN)
endif()

# zv_test(NAME SOURCES... LIBS ...): one GoogleTest program, one ctest test.
function(zv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_SOURCES OR ZV_BENCH OR ZV_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(ZV_WIN)
    set(tname win.${name})
  else()
    set(tname host.${name})
  endif()
  add_test(NAME ${tname} COMMAND ${ZV_RUN} $<TARGET_FILE:${name}>
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${tname} PROPERTIES ENVIRONMENT "ZV_HEADLESS=1;${T_ENV}" TIMEOUT 600)
endfunction()

# zv_fuzz(SOURCES... LIBS ...): libFuzzer targets, one per source.
function(zv_fuzz)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ZV_FUZZ)
    return()
  endif()
  foreach(f ${F_SOURCES})
    get_filename_component(n ${f} NAME_WE)
    add_executable(${n} ${f})
    target_link_libraries(${n} PRIVATE ${F_LIBS})
    target_link_options(${n} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()

# Unix path -> the path a Windows program under Wine sees.
function(zv_winpath out path)
  string(REPLACE "/" "\\" p "${path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()
