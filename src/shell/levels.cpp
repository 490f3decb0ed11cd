#include "shell/levels.h"

#include <QHash>

#include "shell/session.h"

namespace shell::levels {

namespace {

constexpr int kAll = 0, kMain = 1, kSale = 2;
constexpr unsigned bit(int level) { return 1u << level; }
constexpr unsigned kAdminOnly = bit(kAll);
constexpr unsigned kImportant = bit(kAll) | bit(kMain);
constexpr unsigned kEveryLevel = bit(kAll) | bit(kMain) | bit(kSale);

// Each registered window and the levels that may open it: what the level's menus and toolbar
// reach, with the windows those open themselves (the line editors and the picker come with their
// screen, the price editor with the analysis, the database chooser with the options).
const QHash<QString, unsigned>& windows() {
  static const QHash<QString, unsigned> t = {
      {QStringLiteral("OptionF"), kAdminOnly},
      {QStringLiteral("BrowseData"), kAdminOnly},
      {QStringLiteral("Frmkb"), kAdminOnly},
      {QStringLiteral("LoadData"), kAdminOnly},
      {QStringLiteral("BackupData"), kAdminOnly},
      {QStringLiteral("SecurityFrm"), kAdminOnly},
      {QStringLiteral("MainForm"), kEveryLevel},
      {QStringLiteral("SellForm"), kEveryLevel},
      {QStringLiteral("MEditPriceQ"), kEveryLevel},
      {QStringLiteral("BillF"), kEveryLevel},
      // By design: the sale level's toolbar opens the stock list, though its Stock menu is disabled.
      {QStringLiteral("StockF"), kEveryLevel},
      {QStringLiteral("BuyForm"), kImportant},
      {QStringLiteral("BuyEditPriceQ"), kImportant},
      {QStringLiteral("StockValue"), kImportant},
      {QStringLiteral("AddF"), kImportant},
      {QStringLiteral("BuyReport"), kImportant},
      {QStringLiteral("BuyDayReport"), kImportant},
      {QStringLiteral("MoBuyForm"), kImportant},
      {QStringLiteral("YrBuyReport"), kImportant},
      {QStringLiteral("DayReport"), kImportant},
      {QStringLiteral("MoReport"), kImportant},
      {QStringLiteral("YearReport"), kImportant},
      {QStringLiteral("EmpReport"), kImportant},
      {QStringLiteral("AnalyzeForm"), kImportant},
      {QStringLiteral("PriceForm"), kImportant},
      {QStringLiteral("CustomerForm"), kImportant},
      {QStringLiteral("CusRep"), kImportant},
      {QStringLiteral("SupplierForm"), kImportant},
      {QStringLiteral("SupRep"), kImportant},
  };
  return t;
}

bool allows(unsigned levels, int level) { return level >= 0 && level < 32 && (levels & bit(level)) != 0; }

}  // namespace

const LevelMenus* menusOf(int level) {
  static const LevelMenus t[] = {
      {{"MeFile", "MEStock", "MRep", "MeProcess", "MPerson", "MeSecurity"}, {}, 1},
      {{"MBuy", "MEStock", "MRep", "MeProcess", "MPerson", "MSell"}, {}, 2},
      {{"MRep", "MeProcess", "MeCashier", "MSell"},
       {"MSellYear", "MoSellMonth", "MBuy", "MDoBuy", "MSellDay", "Madd", "MAnalyze", "MEmpSale", "MEStock"},
       3},
  };
  return level >= kAll && level <= kSale ? &t[level] : nullptr;
}

int toolbarOf(int level, bool thai) {
  const LevelMenus* m = menusOf(level);
  return m ? m->toolbar + (thai ? 3 : 0) : 0;
}

bool mayOpen(int level, const QString& name) { return allows(windows().value(name), level); }

bool mayRun(int level, Action a) {
  switch (a) {
    case Action::StockReset:
    case Action::EditAccounts:
    case Action::EditOptions:
    case Action::BillListAnyDay:
    case Action::DeletePeriod:
      return allows(kAdminOnly, level);
    case Action::ExportPeriod:
      return allows(kImportant, level);
  }
  return false;
}

bool mayOpen(const QString& name) { return mayOpen(session().permission, name); }
bool mayRun(Action a) { return mayRun(session().permission, a); }

}  // namespace shell::levels
