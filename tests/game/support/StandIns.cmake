# Until the player's and the HUD's classes have their bodies on this branch, the gameplay suites
# link small stand-ins of the few operations the monsters, items and managers call. Each one
# drops out by itself once the real source file exists.
function(nr_gameplay_stand_ins target)
    set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    foreach(pair "player/P_Controller" "ui/UI_Energy" "ui/UI_Hunter" "ui/UI_Timer" "ui/UI_StartForm")
        get_filename_component(cls ${pair} NAME)
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/game/${pair}.cpp)
            target_sources(${target} PRIVATE ${here}/standin/${cls}StandIn.cpp)
        endif()
    endforeach()
endfunction()
