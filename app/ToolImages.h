#pragma once

#include <QIcon>

// The five 16 x 16 tool pictures: 0 stop, 1 start server, 2 connect, 3 exit, 4 graph.
QIcon ToolImage(int index);
