# The layout rule, checked for every source file (run by CTest as layout_test):
#   cmake -DROOT=<repository> -P cmake/CheckLayout.cmake
#
# - A file's top folder under src/ is its subsystem's: App/ (foundation),
#   Common/ (UI framework), Api/ (server interface), Data/ (content and game
#   data), Battle/Engine/, Battle/Presentation/, Battle/Headless/ (the battle
#   without a screen, `quarn battle`), Debug/ (developer tools), and
#   Domain/, Presentation/, Application/ for the feature layers, one folder per
#   feature below each layer.
# - The feature layers hold features only: their first folder is one of
#   kFeatures, and no file there belongs to a namespace of the foundation or the
#   game data (which live in App/ and Data/).
# - engine/ holds one folder per engine module, those engine/CMakeLists.txt adds.
# - tests/ mirrors src/ and engine/ folder by folder, and test sources are named
#   *Test.cpp.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<repository> -P CheckLayout.cmake")
endif()

# The features of the feature layers; a feature's folder is added here when it lands.
set(kFeatures Chara Mission Purchasing QuestSelect Team Tutorial)
set(kLayers Domain Presentation Application)
set(kTopFolders App Common Api Data Battle/Engine Battle/Presentation Battle/Headless Debug ${kLayers})
# Namespaces of the foundation and the game data, with where they belong; none
# of them may sit in a feature layer.
set(kNotFeatureNamespaces
  "Quarn::Domain::MasterModel=src/Data/" "Quarn::Domain::Item=src/Data/" "Quarn::Domain::ValueObject=src/Data/"
  "Quarn::Domain::UserModel=src/Data/" "Quarn::Domain::User=src/Data/" "Quarn::Domain::Badge=src/Data/"
  "Quarn::Domain::Chara=src/Data/" "Quarn::Item=src/Data/" "Quarn::Model=src/Data/"
  "Quarn::Presentation::Item=src/Data/" "ZR=src/Data/" "ServiceLocator=src/App/"
  "Quarn::Application::SaveData=src/App/" "Quarn::Application::Common=src/App/" "CommonSceneManager=src/App/")

set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

# -- src/
file(GLOB_RECURSE src_files RELATIVE "${ROOT}/src" "${ROOT}/src/*")
foreach(file ${src_files})
  if(file STREQUAL "Main.cpp" OR file STREQUAL "CMakeLists.txt")
    continue()
  endif()
  set(top "")
  foreach(folder ${kTopFolders})
    string(FIND "${file}" "${folder}/" at)
    if(at EQUAL 0)
      set(top "${folder}")
      break()
    endif()
  endforeach()
  if(top STREQUAL "")
    problem("src/${file}: not under a subsystem's folder (${kTopFolders})")
    continue()
  endif()
  if(NOT top IN_LIST kLayers)
    continue()
  endif()
  string(REGEX MATCH "^[^/]+/([^/]+)/" feature_match "${file}")
  set(feature "${CMAKE_MATCH_1}")
  if(NOT feature IN_LIST kFeatures)
    problem("src/${file}: '${feature}' is not a feature of the feature layers (${kFeatures})")
  endif()
  if(file MATCHES "\\.(h|cpp)$")
    file(STRINGS "${ROOT}/src/${file}" namespaces REGEX "^namespace [A-Za-z_:]+ {")
    foreach(line ${namespaces})
      string(REGEX REPLACE "^namespace ([A-Za-z_:]+) {.*" "\\1" namespace "${line}")
      foreach(rule ${kNotFeatureNamespaces})
        string(REPLACE "=" ";" rule_parts "${rule}")
        list(GET rule_parts 0 prefix)
        list(GET rule_parts 1 home)
        if(namespace STREQUAL prefix OR namespace MATCHES "^${prefix}::")
          problem("src/${file}: namespace ${namespace} belongs under ${home}, not in a feature layer")
        endif()
      endforeach()
    endforeach()
  endif()
endforeach()

# -- engine/
file(READ "${ROOT}/engine/CMakeLists.txt" engine_lists)
string(REGEX MATCH "quarn_add_subdirectories\\(([^)]*)\\)" modules_match "${engine_lists}")
string(REGEX REPLACE "[ \t\n]+" ";" modules "${CMAKE_MATCH_1}")
file(GLOB_RECURSE engine_files RELATIVE "${ROOT}/engine" "${ROOT}/engine/*")
foreach(file ${engine_files})
  if(file STREQUAL "CMakeLists.txt")
    continue()
  endif()
  string(REGEX MATCH "^([^/]+)/" module_match "${file}")
  if(NOT module_match OR NOT CMAKE_MATCH_1 IN_LIST modules)
    problem("engine/${file}: not in an engine module's folder (${modules})")
  endif()
endforeach()

# -- tests/
foreach(mirrored src engine)
  file(GLOB_RECURSE test_files RELATIVE "${ROOT}/tests/${mirrored}" "${ROOT}/tests/${mirrored}/*")
  foreach(file ${test_files})
    get_filename_component(folder "${file}" DIRECTORY)
    if(folder AND NOT IS_DIRECTORY "${ROOT}/${mirrored}/${folder}")
      problem("tests/${mirrored}/${file}: ${mirrored}/${folder}/ does not exist (tests mirror ${mirrored}/)")
    endif()
    if(file MATCHES "Tests\\.cpp$")
      problem("tests/${mirrored}/${file}: test sources are named *Test.cpp")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The layout rule does not hold:${problems}")
endif()
message(STATUS "Layout: every file of src/, engine/ and tests/ is where the layout rule puts it.")
