/*
 * Holds the one shared set of openers, created on first use.
 */
#include "shortdecl/windows/EditorOpeners.h"

namespace shortdecl {

EditorOpeners& editorOpeners()
{
    static EditorOpeners openers;
    return openers;
}

}  // namespace shortdecl
