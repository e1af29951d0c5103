target_sources(velorine_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpaLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpaCleansing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpaTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpaTables.cpp
)
