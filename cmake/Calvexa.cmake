# calvexa_area(<name> [DEPS <libs>...]): the static library calvexa_<name>
# from every .cpp in the current folder.
function(calvexa_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  add_library(calvexa_${name} STATIC ${srcs})
  target_include_directories(calvexa_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(calvexa_${name} PRIVATE CALVEXA_VERSION="${PROJECT_VERSION}")
  target_link_libraries(calvexa_${name} PUBLIC ${A_DEPS} Threads::Threads)
  calvexa_unity(calvexa_${name})
endfunction()

# calvexa_unity(<target>): compile the target's files a few to a unit (see
# CALVEXA_UNITY). A fixture in an anonymous namespace is then defined in an
# included file, which is all -Wsubobject-linkage would say of it.
function(calvexa_unity target)
  if(CALVEXA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CALVEXA_UNITY_BATCH})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# calvexa_test(<name> [GUI] [OWN_DISPLAY] LIBS <libs>...): one GoogleTest
# program from every .cpp in the current folder, registered with ctest. GUI
# tests need a display (ctest runs under xvfb-run) and get the leak
# suppressions for GTK/GLib; OWN_DISPLAY runs the program on a virtual display
# of its own (tools/own_display.sh), for windows that cover the whole screen.
function(calvexa_test name)
  cmake_parse_arguments(T "GUI;OWN_DISPLAY" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LIBS} calvexa_gui_test_main GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} calvexa_test_main GTest::gtest)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(CALVEXA_UNITY)
    # A unit of a library holds several of its files, and so may call into
    # areas the test program does not name: link them all.
    target_link_libraries(${name} PRIVATE calvexa_all)
  endif()
  calvexa_unity(${name})
  # Test code is compiled without optimisation in every build: it is most of
  # the build's time, and the code it tests is compiled as the build says.
  target_compile_options(${name} PRIVATE -O0)
  if(T_OWN_DISPLAY)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/own_display.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(env "CALVEXA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  if(T_GUI)
    list(APPEND env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan_gui.supp:print_suppressions=0")
    # Where a desktop session bus can start, GTK would load the accessibility
    # bridge, whose threads' locking no test of ours is about (ThreadSanitizer
    # reports it inside libatk): the windows under test run without it,
    # whatever the machine.
    list(APPEND env "NO_AT_BRIDGE=1")
  endif()
  if(CALVEXA_TSAN)
    # A race report fails the program (its exit code is then 66); what the
    # toolkit's libraries do among their own threads is theirs to mind.
    list(APPEND env "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:print_suppressions=0:second_deadlock_stack=1")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# The help book beside the program: <program>.htb, a zip of docs/help.
function(calvexa_help_book target)
  file(GLOB help_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/docs/help
       ${CMAKE_SOURCE_DIR}/docs/help/*)
  set(book $<TARGET_FILE:${target}>.htb)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -f ${book}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_SOURCE_DIR}/docs/help
            ${CMAKE_COMMAND} -E tar cf ${book} --format=zip ${help_files}
    COMMENT "Packing the help book")
endfunction()
