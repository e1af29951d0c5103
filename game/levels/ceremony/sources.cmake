target_sources(velorine_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HandMehndi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Haldi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../frame/CoverTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../frame/LoopSound.cpp
)
target_sources(velorine_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Mandap.cpp)
