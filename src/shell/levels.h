#pragma once
// What each permission level may do, in one place: the menus it sets, the toolbar it shows, and
// every window and action it may open or run. The main window's menus, toolbar and keys ask it,
// and so does the form registry before it creates or shows any window, so a window a level may
// not open does not open by any road.
#include <QString>
#include <QStringList>

namespace shell::levels {

// What a level sets on the main window; nullptr for a value that is not a level.
struct LevelMenus {
  QStringList enabled;   // menus set enabled
  QStringList disabled;  // menus set disabled
  int toolbar;           // the English toolbar shown (1 to 3); the Thai one is three further on
};
const LevelMenus* menusOf(int level);
// The toolbar shown at level in either language, 0 when none is.
int toolbarOf(int level, bool thai);

// Whether level may open the window registered as name (a window not listed: no level may).
bool mayOpen(int level, const QString& name);

// The actions a level may be refused though it reaches their window or menu item. Backup and
// Load Data are their windows. The bill list and the period reports ask with the level they read
// from table Security when they open, not the level of the session.
enum class Action {
  StockReset,      // "Reset Stock = 0"
  EditAccounts,    // any change to table Security
  EditOptions,     // any change to the settings from the options window
  BillListAnyDay,  // the bill list's other days and its day deletion
  DeletePeriod,    // a period report's Delete
  ExportPeriod,    // a period report's export
};
bool mayRun(int level, Action a);

// The same, for the user logged in.
bool mayOpen(const QString& name);
bool mayRun(Action a);

}  // namespace shell::levels
