# The two kinds of test executable, each built and registered by one
# function, so that every test gets its time limit, its label and its
# environment the same way.  A test that names no limit has the short one
# (TARVEL_TEST_TIMEOUT).
#
# The options both take:
#   SOURCES ...       the test files and the support they are built with
#   LIBRARIES ...     linked beside the test framework
#   INCLUDES ...      include folders of the tests' own support
#   DEFINITIONS ...   compile definitions (fixture folders, programs to run)
#   DEPENDS ...       programs the tests run, built first
#   TIMEOUT seconds   the limit of each test
#   LABEL label       one label for each test

# Include folders, definitions and programs to build first, for a test target.
function(h8_test_build_settings target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;DEFINITIONS;DEPENDS")
    if(arg_INCLUDES)
        target_include_directories(${target} PRIVATE ${arg_INCLUDES})
    endif()
    if(arg_DEFINITIONS)
        target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_DEPENDS)
        add_dependencies(${target} ${arg_DEPENDS})
    endif()
endfunction()

# The test properties for a limit and a label, either of them empty: the
# short limit then, and no label.
function(h8_test_properties out timeout label)
    if(timeout STREQUAL "")
        set(timeout ${TARVEL_TEST_TIMEOUT})
    endif()
    set(properties TIMEOUT ${timeout})
    if(NOT label STREQUAL "")
        list(APPEND properties LABELS ${label})
    endif()
    set(${out} ${properties} PARENT_SCOPE)
endfunction()

# A GoogleTest executable whose cases are registered one by one, listed when
# the executable is built.  Beside the options above:
#   PREFIX text             put before each case's name
#   ENVIRONMENT VAR=value   set for each case
#   RUN_SUITES              the cases of the suites whose name ends in "Run"
#                           run programs on the simulator: they get the label
#                           run and the long limit, and are registered only
#                           where there is a simulator
function(h8_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SUITES" "PREFIX;ENVIRONMENT;TIMEOUT;LABEL"
        "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;DEPENDS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "h8_add_gtest(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    # A case's labels are one value among its properties: run and another
    # label would need a list there.
    if(arg_RUN_SUITES AND DEFINED arg_LABEL)
        message(FATAL_ERROR "h8_add_gtest(${target}): RUN_SUITES gives the run cases their label; LABEL cannot be added")
    endif()
    add_executable(${target} ${arg_SOURCES})
    h8_test_build_settings(${target} INCLUDES ${arg_INCLUDES} DEFINITIONS ${arg_DEFINITIONS} DEPENDS ${arg_DEPENDS})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gtest_main)

    set(discovery ${target} DISCOVERY_TIMEOUT 60)
    if(DEFINED arg_PREFIX)
        list(APPEND discovery TEST_PREFIX ${arg_PREFIX})
    endif()
    set(environment "")
    if(DEFINED arg_ENVIRONMENT)
        set(environment ENVIRONMENT ${arg_ENVIRONMENT})
    endif()
    h8_test_properties(properties "${arg_TIMEOUT}" "${arg_LABEL}")
    if(NOT arg_RUN_SUITES)
        gtest_discover_tests(${discovery} PROPERTIES ${properties} ${environment})
        return()
    endif()
    tarvel_use_simulator(${target})
    gtest_discover_tests(${discovery} TEST_FILTER "-*Run.*" PROPERTIES ${properties} ${environment})
    if(NOT TARVEL_NO_SIMULATOR)
        gtest_discover_tests(${discovery} TEST_FILTER "*Run.*"
            PROPERTIES TIMEOUT ${TARVEL_RUN_TEST_TIMEOUT} LABELS run ${environment})
    endif()
endfunction()

# A QtTest program: one test of the target's name, run on the offscreen
# platform, its sources run through moc.
function(h8_add_qt_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;LABEL" "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;DEPENDS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "h8_add_qt_test(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${target} ${arg_SOURCES})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    h8_test_build_settings(${target} INCLUDES ${arg_INCLUDES} DEFINITIONS ${arg_DEFINITIONS} DEPENDS ${arg_DEPENDS})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} Qt6::Test)

    add_test(NAME ${target} COMMAND ${target})
    h8_test_properties(properties "${arg_TIMEOUT}" "${arg_LABEL}")
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${properties})
endfunction()
