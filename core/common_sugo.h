#pragma once
// Help topics: HTML pages in the "help" folder of the program folder, one per window, opened
// in the system's browser.
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

struct SugoTemakor {
  QString fajl;  // "fokepernyo.htm"
  QString cim;   // the page's title
};
// Every topic the windows open, in the order of the index page.
const QList<SugoTemakor>& SugoTemakorok();

// The help folder: the program folder (the machine setting, else the folder of the running
// program) + "/help".
QString SugoMappa();

// A topic is a page, optionally followed by "#" and a place on it ("altalanos_kezeles.htm#szűrés").
struct SugoCel {
  QString fajl;     // the page; "index.html" for an empty topic
  QString horgony;  // the place on it, empty when none
};
SugoCel SugoTemakorBontas(const QString& temakor);

// Shows the topic (empty: the index page). A missing topic or a failed opening is reported
// with a warning; the result is true when the page was handed to the viewer.
bool SugoMegnyitas(const QString& temakor);

// What opens a page; by default QDesktopServices. Tests put their own in its place. Returns
// the previous one; an empty function restores the default.
using SugoMegjelenito = std::function<bool(const QUrl&)>;
SugoMegjelenito SugoMegjelenitoCsere(SugoMegjelenito uj);

// Opens a web page in the system's browser (or a mailto: address in the mail program) through
// the same viewer; only http, https and mailto addresses are opened. False when the address is refused or the browser did not start.
bool WebOldalMegnyitas(const QString& cim);
// The address as a URL when it is an http or https address with a host; else an empty URL.
QUrl WebCim(const QString& cim);
