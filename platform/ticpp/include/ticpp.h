// TiCPP: the object wrapper over TinyXML through which the radiator program
// and the plug-in read, build and write every XML document (exchange files,
// product tree texts, the database update index).
//
// Contract
// - Everything lives in the namespace ticpp. A Document owns its whole tree.
//   An Element, Text or Declaration made by the caller owns its subtree until
//   it is linked into another node (LinkEndChild); from then on the tree owns
//   the TinyXML node and the caller's object stays a view of it.
// - Pointers that the wrapper answers (FirstChildElement, Parent, the
//   iterators, InsertEndChild, ...) belong to the tree: they stay valid until
//   their node leaves it (RemoveChild, Clear, LoadFile or Parse of the
//   document, the owner's destruction). The same node always answers the same
//   pointer. Never delete them.
// - Every failure throws ticpp::Exception; its message (m_details, what())
//   names what was missing or wrong, where it stood in the XML (line and
//   column of the parsed text) and ends with "<file@line>", the wrapper's
//   source file and line that raised it. Lookups that take a bool "throwIf..."
//   answer NULL (or leave the value unchanged) instead when it is false.
// - Typed reads (GetAttribute, GetText, GetValue) convert by a standard
//   stream extraction of the text's start; a text that yields no value of the
//   type, a number out of the type's range or a negative text for an unsigned
//   type throws. The value stays unchanged then. Typed writes (SetAttribute,
//   SetText, SetValue) write the value with a stream's default formatting (a
//   double with six significant digits).
// - Printing a node to a std::ostream writes it as one line: no declaration
//   of its own, no indentation, no line breaks. SaveFile writes the document
//   indented, with no declaration unless the document holds one.
// - Not thread-safe per document; separate documents may be used on separate
//   threads.
#pragma once

#include "ticpp_exception.h"
#include "ticpp_base.h"
#include "ticpp_node.h"
#include "ticpp_element.h"
#include "ticpp_document.h"
#include "ticpp_iterator.h"
