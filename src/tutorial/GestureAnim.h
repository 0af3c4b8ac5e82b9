#pragma once
#include <string>

// One bool parameter of the interface tips' animation controller: a gesture tip that plays while it is
// true. Built from the controller at activation, in parameter order.
struct GestureAnim {
    std::string ParameterName;
    int ParameterInt = 0;   // the parameter's index in the controller
    int ParameterHash = 0;  // the parameter's id
};
