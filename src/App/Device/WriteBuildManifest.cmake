# Writes the build manifest's source file (OUTPUT): the JSON text of the build
# with the source revision, branch and time of the checkout at SOURCE_DIR, read
# with GIT. The file is replaced only when its text changes, so an unchanged
# revision rebuilds nothing. Without git or a checkout the manifest has no
# revision.
set(revision "")
set(branch "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse HEAD
                  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(revision "")
  endif()
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --abbrev-ref HEAD
                  OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(branch "")
  endif()
endif()
if(revision STREQUAL "")
  set(json "{\"scmBranch\":\"${branch}\",\"cloudBuildTargetName\":\"Android\",\"projectId\":\"quarn\"}")
else()
  set(json "{\"scmCommitId\":\"${revision}\",\"scmBranch\":\"${branch}\",\"cloudBuildTargetName\":\"Android\",\"projectId\":\"quarn\"}")
endif()
set(text "// Written by WriteBuildManifest.cmake at build time.\n#include <string_view>\nnamespace App::Detail {\nextern const std::string_view kCloudBuildManifestJson = R\"manifest(${json})manifest\";\n}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
