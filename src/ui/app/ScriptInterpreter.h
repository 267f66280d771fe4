#pragma once

class QUrl;

// Whether the QML engines compile their byte code to machine code, chosen through
// Qt's environment before the first engine is made, and kept out of the programs
// Mivaro opens.
namespace ScriptInterpreter {

// The QML engine compiles a function to machine code at its third call and makes
// the code executable with mprotect, which flushes the TLB of every core the
// process runs on: dear on a virtual machine, and the first tune's bindings came
// to their third call together, a dozen compiled in one turn. The views' bindings
// are short reads of presenters' properties that compiled code hardly speeds up
// (the swipe tip and the live pill took no more CPU interpreted), so they stay
// interpreted. A choice the user made through Qt's variables is kept. Returns
// whether it chose. Before the application is made.
bool preferInterpreted();

// QDesktopServices::openUrl with the environment the user started Mivaro with: the
// program it starts (a browser, a mail client) would otherwise inherit our choice and
// interpret its own QML too. Main thread, where the engines are made.
bool openUrl(const QUrl& url);

} // namespace ScriptInterpreter
