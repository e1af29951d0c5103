target_sources(velorine_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChatView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Engagement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../frame/ToolPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../frame/ThumbStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../frame/DragImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Datting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DattingServing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardView.cpp
)
