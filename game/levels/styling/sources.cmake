target_sources(velorine_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DressUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DressUpBoy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MakeUp.cpp
)
