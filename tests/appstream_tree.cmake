# cmake -DAPPSTREAMCLI=... -DBUILD_DIR=... -DTREE=... -P appstream_tree.cmake
# Installs the build into TREE/usr by its own install rules, then validates
# that tree offline as software centres read it: the metainfo, the desktop
# entry its launchable names, and that the entry bears the metainfo's id.
file(REMOVE_RECURSE "${TREE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${TREE}/usr"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# The id is the desktop entry's name, which the package and the running
# window go by too. It is no reverse domain name: the project has no domain
# to build one from.
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net --pedantic
                        --override=cid-desktopapp-is-not-rdns=info "${TREE}"
                RESULT_VARIABLE result)
set(faults "")
if(NOT result EQUAL 0)
    list(APPEND faults "appstreamcli validate-tree found the faults above")
endif()
# Desktops and software centres also match the two by name alone.
file(READ "${TREE}/usr/share/metainfo/vipmenu-maker.metainfo.xml" metainfo)
string(REGEX MATCH "<id>([^<]*)</id>" _ "${metainfo}")
if(NOT EXISTS "${TREE}/usr/share/applications/${CMAKE_MATCH_1}.desktop")
    list(APPEND faults "no desktop entry is named after the metainfo id \"${CMAKE_MATCH_1}\"")
endif()
file(REMOVE_RECURSE "${TREE}")
if(faults)
    list(JOIN faults "; " faults)
    message(FATAL_ERROR "${faults}")
endif()
