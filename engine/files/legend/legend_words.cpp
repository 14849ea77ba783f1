#include "files/legend/legend_words.h"

#include <string_view>
#include <utility>
#include <vector>

#include "files/net/net_parser.h"
#include "files/net/net_words.h"

namespace vesk {
namespace {

using Word = std::pair<std::u16string_view, int>;

constexpr Word kOwnWords[] = {
    {u"FKeyType", kwLegendKeyType},
    {u"CLEF_OBJ", kwLegendKeyType},
    {u"F_INT", kwLegendIntType},
    {u"VESK_INT", kwLegendIntType},
    {u"INT", kwLegendIntType},
    {u"F_FLOAT", kwLegendFloatType},
    {u"VESK_FLOAT", kwLegendFloatType},
    {u"FLOAT", kwLegendFloatType},
    {u"F_STRING", kwLegendStringType},
    {u"VESK_STRING", kwLegendStringType},
    {u"STRING", kwLegendStringType},
    {u"PATTERN_MODEL", kwLegendPatternModel},
    {u"ADR_TYPEMOTIF", kwLegendPatternModel},
    {u"PROPERTY", kwLegendProperty},
    {u"ADR_VAR", kwLegendProperty},
    {u"BEGIN_LEGEND", kwBeginLegend},
    {u"DEBUT_LEGENDE", kwBeginLegend},
    {u"END_LEGEND", kwEndLegend},
    {u"FIN_LEGENDE", kwEndLegend},
    {u"FObjectNumber", kwLegendObjectNumber},
    {u"NUM_OBJET", kwLegendObjectNumber},
    {u"FObjectName", kwLegendObjectName},
    {u"NOM_OBJET", kwLegendObjectName},
    {u"FLegendGraphicEffect", kwLegendGraphicEffect},
    {u"TYPE_REP_LEG", kwLegendGraphicEffect},
    {u"FLegendSubGraphicEffect", kwLegendSubGraphicEffect},
    {u"TYPE_REP_SSFIG_LEG", kwLegendSubGraphicEffect},
    {u"FDiscreteFilter", kwLegendDiscreteFilter},
    {u"CODE_VAR", kwLegendDiscreteFilter},
    {u"FBoundedFilter", kwLegendBoundedFilter},
    {u"PLAGE_VAR", kwLegendBoundedFilter},
    {u"FPatternModel", kPatternModelCode},
    {u"TYPE_MOTIF", kPatternModelCode},
};

// The older spellings of attribute lines: their codes.
constexpr Word kAttributeAliases[] = {
    {u"HOMOTHETIE", 1020},
    {u"MIROIR", 1019},
    {u"ROTATION", 1018},
    {u"SENS_TEXTE", 1017},
    {u"ESPACE_TEXTE", 1016},
    {u"ALIG_TEXTE", 1015},
    {u"EXP_TEXTE", 1014},
    {u"FTextExpansion", 1014},
    {u"PREC_TEXTE", 1013},
    {u"ORIENT_TEXTE", 1012},
    {u"POLICE_TEXTE", 1011},
    {u"TAILLE_TEXTE", 1010},
    {u"COUL_TEXTE", 1009},
    {u"INDEX_PATTERN", 1008},
    {u"TYPE_REMP", 1007},
    {u"COUL_REMP", 1006},
    {u"TAILLE_MARQUEUR", 1005},
    {u"TYPE_MARQUEUR", 1004},
    {u"COUL_MARQUEUR", 1003},
    {u"EPAISS_LIG", 1002},
    {u"TYPE_LIG", 1001},
    {u"COUL_LIG", 1000},
    {u"FORME", 1021},
    {u"ESPACEMENT_PARAGRAPHE", 1127},
    {u"SEPARATEUR_PARAGRAPHE", 1126},
};

// The older spellings of value words: the current word they stand for.
constexpr std::pair<std::u16string_view, std::u16string_view> kValueAliases[] = {
    {u"NUM", u"F_NUMBER"},
    {u"NOM", u"F_NAME"},
    {u"MIROIR_H", u"F_HORIZONTAL"},
    {u"MIROIR_V", u"F_VERTICAL"},
    {u"MIROIR_D", u"F_CENTERED"},
    {u"GAUCHE_HAUT", u"F_TOP_LEFT"},
    {u"GAUCHE_MILIEU", u"F_HALF_LEFT"},
    {u"GAUCHE_BAS", u"F_BOTTOM_LEFT"},
    {u"CENTRE_HAUT", u"F_TOP_CENTER"},
    {u"CENTRE_MILIEU", u"F_HALF_CENTER"},
    {u"CENTRE_BAS", u"F_BOTTOM_CENTER"},
    {u"DROITE_HAUT", u"F_TOP_RIGHT"},
    {u"DROITE_MILIEU", u"F_HALF_RIGHT"},
    {u"DROITE_BAS", u"F_BOTTOM_RIGHT"},
};

KeywordTable MakeLegendKeywords() {
    std::vector<Word> words(std::begin(kOwnWords), std::end(kOwnWords));
    words.insert(words.end(), std::begin(kAttributeAliases), std::end(kAttributeAliases));
    const auto values = AllValueWords();
    for (const auto& [alias, word] : kValueAliases)
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i].word == word)
                words.emplace_back(alias, kValueWordBase + static_cast<int>(i));
    return MakeNetKeywordTable(words);
}

} // namespace

const KeywordTable& LegendKeywords() {
    static const KeywordTable table = MakeLegendKeywords();
    return table;
}

} // namespace vesk
