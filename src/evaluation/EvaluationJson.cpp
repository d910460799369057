// SPDX-License-Identifier: Apache-2.0
#include "evaluation/EvaluationJson.h"

#include "evaluation/ExplainedRisk.h"
#include "evaluation/Version.h"

nlohmann::ordered_json EvaluationJson(const PatientRecord& record, int position, const RiskResults& r)
{
    using Json = nlohmann::ordered_json;
    Json chart;
    chart["startAge"] = r.startAge;
    chart["step"] = r.step;
    chart["intervals"] = r.intervals;
    Json ages = Json::array(), personal = Json::array(), population = Json::array();
    for (int i = 0; i <= r.intervals; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ages.push_back(r.startAge + i * r.step);
        personal.push_back(r.curve.personal[index]);
        population.push_back(r.curve.population[index]);
    }
    chart["ages"] = ages;
    chart["personal"] = personal;
    chart["population"] = population;

    Json posterior = Json::array();
    for (const auto& row : r.posterior)
        posterior.push_back(Json::array({row[0], row[1], row[2]}));

    Json j;
    j["id"] = record.id.empty() ? std::string("*") : record.id;
    j["patient"] = position;
    j["age"] = record.age;
    j["risk10"] = r.risk10Value;
    j["risk10Population"] = r.risk10PopulationValue;
    j["lifetimeRisk"] = r.lifetimeRiskValue;
    j["lifetimeRiskPopulation"] = r.lifetimeRiskPopulationValue;
    j["noBrca"] = r.noBrcaValue;
    j["brca1"] = r.brca1Value;
    j["brca2"] = r.brca2Value;
    j["noBrcaPopulation"] = r.noBrcaPopulationValue;
    j["brca1Population"] = r.brca1PopulationValue;
    j["brca2Population"] = r.brca2PopulationValue;
    j["texts"] = {
        {"risk10", r.risk10},
        {"risk10Population", r.risk10Population},
        {"lifetimeRisk", r.lifetimeRisk},
        {"lifetimeRiskPopulation", r.lifetimeRiskPopulation},
        {"noBrca", r.noBrca},
        {"brca1", r.brca1},
        {"brca2", r.brca2},
        {"noBrcaPopulation", r.noBrcaPopulation},
        {"brca1Population", r.brca1Population},
        {"brca2Population", r.brca2Population},
    };
    j["horizon"] = r.horizon;
    j["chart"] = chart;
    j["posterior"] = posterior;
    const ExplainedRisk explained = ExplainRisk(r, Voice::Clinician);
    if (!explained.message) {
        const auto figure = [](const ExplainedFigure& f) {
            return Json{{"count", f.count},
                        {"outOf", f.outOf},
                        {"populationCount", f.populationCount},
                        {"sentence", f.sentence}};
        };
        j["explained"] = {{"risk10", figure(explained.risk10)},
                          {"lifetime", figure(explained.lifetime)},
                          {"carrier", {{"sentence", explained.carrierSentence}}}};
    }
    j["version"] = CorvaneVersion();
    return j;
}
