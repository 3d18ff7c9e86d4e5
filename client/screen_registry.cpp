/*
 * Maps each ScreenId to its display name. Count and any other value give "?".
 */
#include "client/screen_registry.h"

const char* ScreenName(ScreenId id) {
    switch (id) {
    case ScreenId::Farm: return "farm";
    case ScreenId::World: return "world";
    case ScreenId::Designer: return "designer";
    case ScreenId::CommonBook: return "Rudoze Vizo";
    case ScreenId::Gazette: return "Gazette";
    case ScreenId::Count: break;
    }
    return "?";
}
