# calvexa_area(<name> [DEPS <libs>...]): the static library calvexa_<name>
# from every .cpp in the current folder.
# DEPS names every library whose code its files call, the other areas'
# included: the main window's member functions lie in every area's folder,
# so the areas call each other, and a test program that links one area must
# link what that area calls without listing it (-DCALVEXA_UNITY=OFF builds
# each test program with only what it names).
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
# included file, which is all GCC's -Wsubobject-linkage would say of it.
function(calvexa_unity target)
  if(CALVEXA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CALVEXA_UNITY_BATCH})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# The test framework's header and the toolkit's that most test units read,
# precompiled once per build (CALVEXA_PCH): test code is compiled without
# optimisation, so reading headers is most of a test unit's compile time. A
# header missing from a test file's includes then goes unnoticed in such a
# build; -DCALVEXA_PCH=OFF finds it.
set(CALVEXA_PCH_HEADERS
  <gtest/gtest.h>
  <wx/string.h> <wx/arrstr.h> <wx/strconv.h> <wx/tokenzr.h> <wx/defs.h> <wx/event.h>
  <wx/filename.h> <wx/filefn.h> <wx/file.h> <wx/ffile.h> <wx/dir.h> <wx/mstream.h>
  <wx/intl.h> <wx/log.h> <wx/utils.h> <wx/thread.h> <wx/timer.h> <wx/init.h> <wx/app.h>
  <wx/gdicmn.h> <wx/colour.h> <wx/font.h> <wx/image.h> <wx/bitmap.h> <wx/icon.h>
  <wx/dc.h> <wx/dcmemory.h> <wx/dcclient.h> <wx/display.h> <wx/cmndata.h>
  <wx/window.h> <wx/frame.h> <wx/dialog.h> <wx/msgdlg.h> <wx/modalhook.h> <wx/filedlg.h>
  <wx/menu.h> <wx/accel.h> <wx/sizer.h> <wx/scrolwin.h> <wx/statusbr.h> <wx/stattext.h>
  <wx/statbox.h> <wx/button.h> <wx/checkbox.h> <wx/radiobut.h> <wx/choice.h>
  <wx/textctrl.h> <wx/spinctrl.h> <wx/gauge.h> <wx/fontpicker.h>)

# calvexa_test_pch(): the target that precompiles those headers, compiled with
# the options of test code (the compiler refuses, with a warning, a header
# precompiled with other options). Made in the top folder, so that it has the
# options every folder inherits.
function(calvexa_test_pch)
  if(CALVEXA_PCH)
    set(source ${CMAKE_BINARY_DIR}/calvexa_test_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Precompiles the test programs' headers.\n")
    add_library(calvexa_test_pch OBJECT ${source})
    target_precompile_headers(calvexa_test_pch PRIVATE ${CALVEXA_PCH_HEADERS})
    target_link_libraries(calvexa_test_pch PRIVATE GTest::gtest)
    calvexa_test_options(calvexa_test_pch)
  endif()
endfunction()

# calvexa_pch(<target>): the target's units read the precompiled headers. For
# test code only (calvexa_test_options).
function(calvexa_pch target)
  if(CALVEXA_PCH)
    target_precompile_headers(${target} REUSE_FROM calvexa_test_pch)
  endif()
endfunction()

# calvexa_test_options(<target>): the compile options of test code.
function(calvexa_test_options target)
  if(CALVEXA_UNITY)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # Test code is compiled without optimisation in every build: it is most of
  # the build's time, and the code it tests is compiled as the build says.
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# The longest test programs, with their seconds under AddressSanitizer on two
# busy cores (the plain build keeps nearly the same order): ctest -j starts the
# costliest first, so that the short ones fill the cores beside them instead of
# a long one running alone at the end. (A build's later runs also order by the
# times ctest measured in it.) A program split from a longer one has its share
# of that one's seconds, by its tests' times in the plain build.
set(CALVEXA_TEST_COSTS
  test_photobooth_profile 128 printing_tests 127
  photobooth_booth_pages_tests 70 photobooth_fullscreen_evf_tests 40 test_photobooth_settings_dialogs 30
  photobooth_fullscreen_window_tests 54 liveview_window_tests 27 photobooth_print_window_tests 48
  photobooth_booth_session_ends_tests 16 app_startup_window_tests 40 printing_print_server_tests 35
  capture_shots_window_tests 32 wizard_setup_tests 31 capture_menus_window_tests 29)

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
  calvexa_test_options(${name})
  calvexa_pch(${name})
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
  list(FIND CALVEXA_TEST_COSTS ${name} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET CALVEXA_TEST_COSTS ${at} cost)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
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

# calvexa_test_part(<program> <entry> <filter> [OWN_DISPLAY] [COST <n>]): the
# tests of <program> that <filter> (a GTEST_FILTER pattern) chooses run as a
# ctest entry of their own beside the rest, so that each ends well within its
# limit on two busy cores; <program>'s own entry leaves out every part so made.
function(calvexa_test_part program entry filter)
  cmake_parse_arguments(P "OWN_DISPLAY" "COST" "" ${ARGN})
  get_property(base_env GLOBAL PROPERTY CALVEXA_TEST_BASE_ENV_${program})
  if(NOT base_env)
    get_test_property(${program} ENVIRONMENT base_env)
    set_property(GLOBAL PROPERTY CALVEXA_TEST_BASE_ENV_${program} "${base_env}")
  endif()
  if(P_OWN_DISPLAY)
    add_test(NAME ${entry} COMMAND ${CMAKE_SOURCE_DIR}/tools/own_display.sh $<TARGET_FILE:${program}>)
  else()
    add_test(NAME ${entry} COMMAND ${program})
  endif()
  set_tests_properties(${entry} PROPERTIES TIMEOUT 300 ENVIRONMENT "${base_env};GTEST_FILTER=${filter}")
  if(P_COST)
    set_tests_properties(${entry} PROPERTIES COST ${P_COST})
  endif()
  set_property(GLOBAL APPEND PROPERTY CALVEXA_TEST_PARTS_${program} "${filter}")
  get_property(parts GLOBAL PROPERTY CALVEXA_TEST_PARTS_${program})
  string(JOIN ":" left_out ${parts})
  set_tests_properties(${program} PROPERTIES ENVIRONMENT "${base_env};GTEST_FILTER=-${left_out}")
endfunction()
