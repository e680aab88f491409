#include "sim/Netlist.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/CNumber.h"
#include "core/Timing.h"

namespace t555::sim {
namespace {

std::string Num(double v) {
  return CNumber(v, 9);
}

// The period (astable) or pulse length the formulas expect; for a 50 % circuit without a usable
// timing, the time constants still give a sensible time frame.
double ExpectedTime(const SimRequest& request) {
  const TimingFigures ideal = IdealFigures(request);
  if (ideal.pulse_length) return *ideal.pulse_length;
  if (ideal.frequency) return 1.0 / *ideal.frequency;
  return 2.0 * std::log(2.0) * (request.r1 + request.r2) * request.c1;
}

// The shorter phase of an astable (or the pulse) as the formulas expect it; the time step and
// the timer's own time constants follow it, so a phase of a few hundredths of the period is
// resolved as finely as the longer one.
double ShortestPhase(const SimRequest& request) {
  const TimingFigures ideal = IdealFigures(request);
  if (ideal.pulse_length) return *ideal.pulse_length;
  if (ideal.high_time && ideal.low_time) return std::min(*ideal.high_time, *ideal.low_time);
  return ExpectedTime(request);
}

// The largest resistance of the timing network; every open switch stays a million times above it,
// so no open switch loads the network measurably (a 1e12 ohm switch shifted a gigaohm R1 by 0.1 %).
constexpr double kOffResistanceRatio = 1e6;
constexpr double kMinOffResistance = 1e12;

double OffResistance(const SimRequest& request) {
  const double largest = std::max(request.r1, request.mode == ModeMonostable ? 0.0 : request.r2);
  return std::max(kMinOffResistance, kOffResistanceRatio * largest);
}

// The ideal timer's perfect switches and steering diodes are small resistances: a millionth of
// the timing resistance whose current they carry, so they shift no timing measurably (at a duty
// cycle of 0.1 %, R1's current through a closed discharge switch of 1 mohm lifted pin 7 enough
// to lengthen the low time by 0.015 %), and no smaller, so the simulator's arithmetic keeps the
// current of the resistance in series with them (a diode of 0.1 mohm beside an R2 of 144 Mohm
// lengthened the low time by 0.012 %).
constexpr double kStandInRatio = 1e-6;
constexpr double kMaxStandIn = 1e-3;

double StandIn(double resistance) {
  return std::min(kMaxStandIn, kStandInRatio * resistance);
}

// The discharge switch carries R1's current and, where C1 discharges through it, R2's.
double DischargeStandIn(const SimRequest& request) {
  return StandIn(request.mode == ModeMonostable ? request.r1 : std::min(request.r1, request.r2));
}

// The simulator cannot resolve a delay of 100 ns beside phases of hours (its smallest time step
// is a fixed share of the largest one). Below a hundred-thousandth of the shortest phase a delay
// changes no figure the tool shows, so a model's delay is never taken shorter than that.
constexpr double kMinDelayShare = 1e-5;

double EffectiveDelay(double delay, double shortest) {
  return delay > 0.0 ? std::max(delay, kMinDelayShare * shortest) : 0.0;
}

// The latch switches within a twentieth of the shorter delay; the ideal timer's latch within a
// millionth of the shortest phase, far below the accuracy asked of it, yet long enough for the
// simulator's smallest time step.
double LatchTimeConstant(double delay, double shortest) {
  return delay > 0.0 ? delay / 20.0 : 1e-6 * shortest;
}

// The comparators amplify the difference of their inputs before it reaches their switches: the
// simulator places a switch's crossing to within 50 mV of its control voltage, which a gain of
// 1e5 makes half a microvolt at the pins. The output edge and the opening of the discharge switch
// both fall in the step that crosses, and the edge is read in the middle of it: where a short
// phase starts while C1 creeps to the end of the long one, that step took 0.05 % of a phase of a
// hundred-thousandth of the period, so a paced deck's comparators amplify ten times more. (Much
// more gain asks for steps below the simulator's smallest one where a comparator lets go during
// a short phase.) A comparator switches on 2 uV past its level but lets go only 10 mV back: the
// latch has long settled by then, so a comparator never chatters on the simulator's rounding
// while C1 turns around.
constexpr double kComparatorGain = 1e5;
constexpr double kPacedComparatorGain = 1e6;
constexpr double kComparatorOn = 2e-6;       // V at the pins
constexpr double kComparatorRelease = 1e-2;  // V at the pins

// A few comment lines with the part's figures, so the deck says what it assumes.
std::string FiguresComment(TimerModel model) {
  const TimerParameters& p = ParametersOf(model);
  if (model == TimerModel::Ideal) {
    return "* ideal timer: no delay, no drops, no input currents, a perfect discharge switch\n";
  }
  return CFormat(
      "* %s (%s): levels 2/3 Vcc %+g mV and 1/3 Vcc %+g mV, divider %g kohm,\n"
      "* delay %g ns from the threshold and %g ns from the trigger,\n"
      "* discharge switch %g mV + %g ohm, output Vcc - %g V high and %g V low through %g ohm,\n"
      "* threshold current %g nA, trigger current %g nA\n",
      std::string(PartNumber(model)).c_str(), std::string(FamilyName(model)).c_str(),
      p.threshold_offset * 1e3, p.trigger_offset * 1e3, p.divider_resistance / 1e3,
      p.threshold_delay * 1e9, p.trigger_delay * 1e9, p.discharge_saturation * 1e3,
      p.discharge_resistance, p.output_high_drop, p.output_low_drop, p.output_resistance,
      p.threshold_current * 1e9, p.trigger_current * 1e9);
}

// What the subcircuit of one deck is written with.
struct TimerShape {
  double threshold_delay = 0.0;  // s, as simulated
  double trigger_delay = 0.0;    // s, as simulated
  double latch_constant = 0.0;   // s
  double off_resistance = 0.0;   // ohm, every open switch
  double discharge_on = 0.0;     // ohm, the ideal timer's closed discharge switch
  bool starts_high = false;      // the astables start with C1 empty, so with the latch set
  double comparator_gain = kComparatorGain;
};

TimerShape ShapeOf(const SimRequest& request, const TransientPlan& plan) {
  const double shortest = ShortestPhase(request);
  const TimerParameters& p = ParametersOf(request.model);
  TimerShape shape;
  shape.threshold_delay = EffectiveDelay(p.threshold_delay, shortest);
  shape.trigger_delay = EffectiveDelay(p.trigger_delay, shortest);
  shape.latch_constant =
      LatchTimeConstant(std::min(shape.threshold_delay, shape.trigger_delay), shortest);
  shape.off_resistance = OffResistance(request);
  shape.discharge_on = DischargeStandIn(request);
  shape.starts_high = request.mode != ModeMonostable;
  if (plan.pacing != Pacing::None) shape.comparator_gain = kPacedComparatorGain;
  return shape;
}

// The delay capacitor of each comparator's path.
constexpr double kDelayCap = 1e-9;

double DelayResistance(double delay) {
  return delay / (kDelayCap * std::log(2.0));
}

// The supply current as a straight line through the data sheet's two figures, less what the
// divider draws.
std::string SupplyLine(const TimerParameters& p) {
  if (!(p.supply_volts_high > p.supply_volts_low)) return {};
  const double divider = 3.0 * p.divider_resistance;
  const double slope =
      (p.supply_current_high - p.supply_current_low) / (p.supply_volts_high - p.supply_volts_low) -
      1.0 / divider;
  const double offset =
      p.supply_current_low - p.supply_volts_low / divider - slope * p.supply_volts_low;
  return "* supply current: " + Num(p.supply_current_low * 1e3) + " mA at " +
         Num(p.supply_volts_low) + " V, " + Num(p.supply_current_high * 1e3) + " mA at " +
         Num(p.supply_volts_high) + " V with the divider\nBsup vcc gnd I=max(" + Num(offset) + "+" +
         Num(slope) + "*V(vcc),0)\n";
}

// The timer: a resistor divider sets the two comparator levels (pin 5 is its upper tap), each
// shifted by the part's offset; the comparators are voltage-controlled switches, so each crossing
// lands exactly where the time step controller puts it; they set and reset a latch held on a
// capacitor, each after its own path's delay. The latch drives the output stage (a
// behavioural source between the part's drops, with its series resistance) and the discharge
// switch (its saturation voltage and resistance). Input currents are constant sources.
std::string Subcircuit(const TimerParameters& p, const TimerShape& shape) {
  constexpr double kLatchCap = 1e-6;
  const double latch_ron = shape.latch_constant / kLatchCap;
  const bool delayed = shape.threshold_delay > 0.0 || shape.trigger_delay > 0.0;
  // Every named part has delays, and its levels' offsets as sources a spread's sample alters.
  const bool offsets = delayed;
  const std::string drive = "q";
  const std::string start = shape.starts_high ? " IC=1\n" : "\n";
  const std::string divider = Num(p.divider_resistance);
  std::string s;
  s += "* The timer: pins gnd trig out reset ctrl thres dis vcc, as numbered 1 to 8.\n";
  s += ".subckt timer555 gnd trig out rst ctrl thr dis vcc\n";
  s += "Rdiv1 vcc ctrl " + divider + "\nRdiv2 ctrl low " + divider + "\nRdiv3 low gnd " + divider +
       "\n";
  s += "Vone one gnd 1\nVreset rref gnd 0.7\n";
  s += "* trigger below its level sets the latch; threshold above its level or reset below 0.7 V "
       "clears it;\n* each comparator amplifies its input difference by " +
       Num(shape.comparator_gain) + "\n";
  std::string thr_ref = "ctrl";
  std::string trig_ref = "low";
  if (offsets) {
    s += "* the levels' offsets from the divider, in volts whatever the supply\n";
    s += "Vthoff thref ctrl " + Num(p.threshold_offset) + "\nVtroff trref low " +
         Num(p.trigger_offset) + "\n";
    thr_ref = "thref";
    trig_ref = "trref";
  }
  const std::string gain = " " + Num(shape.comparator_gain) + "\n";
  s += "Eset cset gnd " + trig_ref + " trig" + gain + "Ethr cthr gnd thr " + thr_ref + gain +
       "Erst crst gnd rref rst" + gain;
  if (delayed) {
    // Each comparator's switch lifts its own node to 1 V; a behavioural current charges the
    // path's delay capacitor from it, slowly (crossing one half after the path's delay, times
    // V(dfac), 1 for the typical part) and empties it a hundred times faster when the comparator
    // lets go, so a path starts from rest at each crossing even at the part's highest frequency.
    // The latch switches where a delay capacitor crosses one half.
    s += "* delays: " + Num(shape.trigger_delay) + " s from the trigger, " +
         Num(shape.threshold_delay) + " s from the threshold, times V(dfac)\nVdfac dfac gnd 1\n";
    const auto path = [&](const std::string& name, double delay) {
      const std::string r = Num(DelayResistance(delay));
      const std::string in = "i" + name;
      const std::string d = "d" + name;
      return "S" + name + " one " + in + " c" + name + " gnd swcomp\nR" + name + " " + in +
             " gnd " + Num(1e6 * latch_ron) + "\nB" + name + " gnd " + d + " I=V(" + in + "," + d +
             ")/(V(dfac)*(V(" + in + "," + d + ")>0?" + r + ":" + r + "/100))\nC" + name + " " + d +
             " gnd " + Num(kDelayCap) + "\n";
    };
    s += path("set", shape.trigger_delay) + path("thr", shape.threshold_delay);
    s += "Slset one q dset gnd swlatch\nSlthr q gnd dthr gnd swlatch\nSrst q gnd crst gnd "
         "swcomp\n";
    s += ".model swlatch SW(VT=0.5 VH=0 RON=" + Num(latch_ron) +
         " ROFF=" + Num(shape.off_resistance) + ")\n";
  } else {
    s += "Sset one q cset gnd swcomp\nSthr q gnd cthr gnd swcomp\nSrst q gnd crst gnd swcomp\n";
  }
  s += "Cq q gnd " + Num(kLatchCap) + start;
  const double high_drop = p.output_high_drop;
  const double low_drop = p.output_low_drop;
  // The output swings between its drops while the latch passes from 3/8 to 5/8, and crosses its
  // middle when the discharge switches.
  s += "Bout outi gnd V=" + Num(low_drop) + "+(V(vcc)-" + Num(high_drop + low_drop) +
       ")*min(max(4*V(" + drive + ")-1.5,0),1)\n";
  s += "Rout outi out " + Num(std::max(p.output_resistance, kMaxStandIn)) + "\n";
  if (p.discharge_saturation > 0.0) {
    s += "Sdis dis dsat " + drive + " gnd swdis\nVdsat dsat gnd " + Num(p.discharge_saturation) +
         "\n";
  } else {
    s += "Sdis dis gnd " + drive + " gnd swdis\n";
  }
  if (p.threshold_current > 0.0) s += "Ithr thr gnd " + Num(p.threshold_current) + "\n";
  if (p.trigger_current > 0.0) s += "Itrig gnd trig " + Num(p.trigger_current) + "\n";
  s += SupplyLine(p);
  const std::string off = Num(shape.off_resistance);
  // On at kComparatorOn past the level, off at kComparatorRelease back, in the switch's volts.
  const double on = kComparatorOn * shape.comparator_gain;
  const double hysteresis = 0.5 * (on + kComparatorRelease * shape.comparator_gain);
  s += ".model swcomp SW(VT=" + Num(on - hysteresis) + " VH=" + Num(hysteresis) +
       " RON=" + Num(latch_ron) + " ROFF=" + off + ")\n";
  s += ".model swdis SW(VT=0.5 VH=0 RON=" + off +
       " ROFF=" + Num(std::max(p.discharge_resistance, shape.discharge_on)) + ")\n";
  s += ".ends timer555\n";
  return s;
}

// A steering diode in series with `resistance`: the model's silicon diode, or the ideal diode as
// a switch that closes at any forward voltage.
std::string Diode(const std::string& name, const std::string& anode, const std::string& cathode,
                  const TimerParameters& p, double resistance, double off_resistance) {
  if (!p.ideal_diode) return "D" + name + " " + anode + " " + cathode + " dsignal\n";
  return "S" + name + " " + anode + " " + cathode + " " + anode + " " + cathode + " swdiode" +
         name + "\n.model swdiode" + name + " SW(VT=0 VH=0.1m RON=" + Num(StandIn(resistance)) +
         " ROFF=" + Num(off_resistance) + ")\n";
}

std::string Diodes(const SimRequest& r, const TimerParameters& p) {
  const double off = OffResistance(r);
  std::string s = p.ideal_diode
                      ? "* ideal diodes: switches that close at any forward voltage\n"
                      : "* small-signal silicon diodes (1N4148)\n.model dsignal D(IS=" +
                            Num(p.diode_saturation_current) + " N=" + Num(p.diode_emission) +
                            " RS=" + Num(p.diode_series_resistance) + ")\n";
  return s + Diode("1", "dis", "cap", p, r.r1, off) + Diode("2", "cap", "r2d", p, r.r2, off);
}

// The timing network of each drawn circuit: where R1 and R2 sit (C1 always from "cap" to ground)
// and which nodes pins 2, 6 and 7 meet.
struct Wiring {
  const char* comment;
  const char* r1_nodes;
  const char* r2_nodes;  // empty in the monostable circuit
  const char* trig;
  const char* thr;
  const char* dis;
};

// clang-format off
constexpr Wiring kWirings[] = {
    {"* R1 from Vcc to pin 7, R2 from pin 7 to pins 6 and 2, C1 to ground\n",
     "vcc dis", "dis cap", "cap", "cap", "dis"},
    {"* R1 from Vcc to pins 6 and 2, R2 from there to pin 7, C1 to ground: high with pin 7\n"
     "* open, low discharging through R1 || R2 towards Vcc R2 / (R1 + R2)\n",
     "vcc cap", "cap dis", "cap", "cap", "dis"},
    {"* R1 from Vcc to pin 7; D1 from pin 7 to pins 6 and 2 charges C1 past R2;\n"
     "* D2 from pins 6 and 2 to R2, and R2 to pin 7, discharge it\n",
     "vcc dis", "dis r2d", "cap", "cap", "dis"},
    {"* R1 from Vcc to pins 6 and 7, C1 to ground; the trigger pulse Vi on pin 2\n",
     "vcc cap", "", "vi", "cap", "cap"},
};
// clang-format on

std::string Parts(const SimRequest& r, const TimerParameters& p, const TransientPlan& plan) {
  const Wiring& w = kWirings[r.mode - 1];
  std::string s = w.comment;
  s += "R1 " + std::string(w.r1_nodes) + " " + Num(r.r1) + "\n";
  if (*w.r2_nodes) s += "R2 " + std::string(w.r2_nodes) + " " + Num(r.r2) + "\n";
  s += "C1 cap 0 " + Num(CapacitanceAtWork(r, r.c1, r.vcc)) + "\n";
  if (const auto leak = LeakageOf(r, r.c1, r.vcc, 0.0)) {
    s += "* C1's leakage (" + std::string(CapacitorWords(*r.capacitor)) + ", rated " +
         Num(RatedVoltage(r.vcc)) + " V)\nRleak cap 0 " + Num(*leak) + "\n";
  }
  if (r.mode == ModeAstableBelow50) {
    s += Diodes(r, p);
  }
  if (r.mode == ModeMonostable) {
    const double edge = plan.max_step / 10.0;
    s += "Vi vi 0 PULSE(" + Num(r.vcc) + " 0 " + Num(plan.trigger_time) + " " + Num(edge) + " " +
         Num(edge) + " " + Num(plan.trigger_width) + " " + Num(10.0 * plan.stop_time) + ")\n";
  }
  return s;
}

std::string_view CircuitName(int mode) {
  switch (mode) {
    case ModeAstableAbove50:
      return "astable, duty cycle above 50 %";
    case ModeAstable50:
      return "astable, duty cycle 50 %";
    case ModeAstableBelow50:
      return "astable, duty cycle below 50 %";
    default:
      return "monostable (one-shot)";
  }
}

std::string MeasureLines(const SimRequest& r, double half) {
  const std::string v = "v(out) VAL=" + Num(half);
  if (r.mode == ModeMonostable) {
    return ".meas tran pulse_length TRIG " + v + " RISE=1 TARG " + v + " FALL=1\n";
  }
  // The output starts high: its first fall ends the first (long) high time, its first rise the
  // first low time. From there C1 swings between the two levels, so the period that starts
  // there is settled in every model.
  const std::string first = std::to_string(kMeasuredPeriod);
  const std::string next = std::to_string(kMeasuredPeriod + 1);
  return ".meas tran period TRIG " + v + " RISE=" + first + " TARG " + v + " RISE=" + next +
         "\n.meas tran high_time TRIG " + v + " RISE=" + first + " TARG " + v + " FALL=" + next +
         "\n.meas tran frequency PARAM='1/period'\n.meas tran duty_cycle "
         "PARAM='high_time/period'\n";
}

// The largest time step: a hundredth of the period (or pulse).
constexpr double kStepsPerPeriod = 100.0;

// A phase shorter than this share of the period would pass in fewer than twenty of the largest
// steps: the simulator's error control lets a charge of C1 pass in a few large steps and run
// ahead of the exponential (0.3 % at three steps, 0.04 % at twenty), so such a phase is paced.
// A step that followed the phase everywhere would cost 70 000 steps at a phase of a thousandth
// of the period.
constexpr double kPacedPhaseShare = 0.2;

// The pacing switch limits each step while its control falls, to three quarters of the time the
// control would take to reach zero at its present rate (the simulator's rule for a switch that
// nears its threshold). The control is the share of the supply that C1 still has to go in the
// paced phase (to Vcc while it charges, to ground while it discharges) to this power, so a step
// is at most 0.75 / 40 of the phase's time constant: about 37 steps for a phase in which C1 runs
// half of its way, whatever its share of the period.
constexpr int kPacingExponent = 40;

// The simulator's smallest step is a fixed share (1e-11) of the largest one, and a comparator that
// lets go while C1 runs fast needs steps of about a millionth of the short phase: for a phase
// below a five-thousandth of the period the largest step is held to this many of its lengths.
constexpr double kMaxStepPerShortPhase = 50.0;

// The control is about 1 at the end of a phase, where a third of the supply is left, and would
// reach 3^40 where C1 starts empty: the share is taken no larger than this.
constexpr double kPacingShareLimit = 0.7;

std::string PacingLines(Pacing pacing) {
  if (pacing == Pacing::None) return {};
  const bool charge = pacing == Pacing::Charge;
  std::string s = charge ? "* step pacing: the high time is short beside the period; while C1 "
                           "charges, Space holds\n* each time step to about 1/50 of the time "
                           "constant it charges with\n"
                         : "* step pacing: the low time is short beside the period; while C1 "
                           "discharges, Space holds\n* each time step to about 1/50 of the time "
                           "constant it discharges with\n";
  const std::string share = charge ? "(V(vcc)-V(cap))/V(vcc)" : "V(cap)/V(vcc)";
  s += "Bpace pace 0 V=pow(3*min(max(" + share + ",0)," + Num(kPacingShareLimit) + ")," +
       std::to_string(kPacingExponent) + ")\n";
  s += "Space pacez 0 pace 0 swpace\nRpace pacez 0 1\n.model swpace SW(VT=0 VH=0 RON=1 ROFF=2)\n";
  return s;
}

// ngspice limits each step by every capacitor's truncation error. For a capacitor that carries
// next to no current (the latch, pin 5's capacitor, C1 held empty after a pulse) the limit comes
// from its tolerance: the square root of trtol * reltol * chgtol / (abstol * step) seconds, or
// trtol * abstol / abstol, whichever is larger. With the defaults that is about 2.6 s, which made
// a pulse of 1e6 s take 600 000 steps. A charge tolerance that grows with the cube of the largest
// step lifts the limit to that step; the charge of a working C1 stays far above it.
constexpr double kTrtol = 7.0;  // ngspice's defaults
constexpr double kReltol = 1e-3;
constexpr double kAbstol = 1e-12;         // A
constexpr double kDefaultChgtol = 1e-14;  // C

std::string Options(const TransientPlan& plan) {
  const double chgtol = std::pow(plan.max_step, 3) * kAbstol / (kTrtol * kReltol);
  if (plan.max_step * plan.max_step <= kTrtol || chgtol <= kDefaultChgtol) {
    return ".options method=gear\n";
  }
  return "* a charge tolerance that grows with the step: a capacitor that carries no current\n"
         "* would otherwise hold every step to about 2.6 s\n.options method=gear chgtol=" +
         Num(chgtol) + "\n";
}

}  // namespace

TransientPlan PlanOf(const SimRequest& request) {
  TransientPlan plan;
  const double expected = ExpectedTime(request);
  plan.max_step = expected / kStepsPerPeriod;
  if (request.mode == ModeMonostable) {
    plan.trigger_time = 0.05 * expected;
    plan.trigger_width = 0.02 * expected;
    plan.stop_time = 1.6 * expected;
    return plan;
  }
  // The first period from an empty C1 and the measured one after it (2.6 periods at most), with
  // room for a timer model that runs a third slower than the formulas; a slower circuit is run
  // again over a longer time.
  plan.stop_time = 3.5 * expected;
  plan.max_step = std::min(plan.max_step, kMaxStepPerShortPhase * ShortestPhase(request));
  const TimingFigures ideal = IdealFigures(request);
  if (ideal.high_time && ideal.low_time &&
      std::min(*ideal.high_time, *ideal.low_time) < kPacedPhaseShare * expected) {
    plan.pacing = *ideal.high_time < *ideal.low_time ? Pacing::Charge : Pacing::Discharge;
  }
  return plan;
}

double OutputMidLevel(const SimRequest& request) {
  const TimerParameters& p = ParametersOf(request.model);
  return 0.5 * (request.vcc - p.output_high_drop + p.output_low_drop);
}

double CapacitanceAtWork(const SimRequest& request, double farads, double vcc) {
  return request.capacitor ? WorkingCapacitance(*request.capacitor, farads, vcc) : farads;
}

std::optional<double> LeakageOf(const SimRequest& request, double farads, double vcc,
                                double share) {
  if (!request.capacitor) return std::nullopt;
  const double used = share > 0.0 ? share : TypicalLeakageShare(*request.capacitor);
  return LeakageResistance(*request.capacitor, farads, vcc, used);
}

std::string TimerSubcircuit(const SimRequest& request) {
  return Subcircuit(ParametersOf(request.model), ShapeOf(request, PlanOf(request)));
}

std::string TimerVariationLines(const SimRequest& request, const TimerVariation& variation) {
  const TimerParameters& p = ParametersOf(request.model);
  if (!(LongestDelay(p) > 0.0)) return {};
  return "alter v.x1.vthoff = " + Num(p.threshold_offset + variation.threshold_shift) +
         "\nalter v.x1.vtroff = " + Num(p.trigger_offset + variation.trigger_shift) +
         "\nalter v.x1.vdfac = " + Num(variation.delay_factor) + "\n";
}

std::string BuildNetlist(const SimRequest& request) {
  return BuildNetlist(request, PlanOf(request));
}

std::string BuildNetlist(const SimRequest& request, const TransientPlan& plan) {
  const TimerParameters& p = ParametersOf(request.model);
  const Wiring& w = kWirings[request.mode - 1];
  std::string s = "* Timer555 " + std::string(CircuitName(request.mode)) + ", " +
                  std::string(ModelName(request.model)) + " timer model, " + Num(request.vcc) +
                  " V supply\n";
  s += "* Run with: ngspice -b FILE.cir (the .meas lines print the timing)\n";
  s += FiguresComment(request.model);
  s += Subcircuit(p, ShapeOf(request, plan));
  s += "Vcc vcc 0 " + Num(request.vcc) + "\n";
  s += "X1 0 " + std::string(w.trig) + " out vcc ctrl " + w.thr + " " + w.dis + " vcc timer555\n";
  s += Parts(request, p, plan);
  s += "C2 ctrl 0 10n\nRload out 0 10k\n";
  s += PacingLines(plan.pacing);
  s += "* C1 starts empty; pin 5 starts at its divider's level\n";
  s += ".ic v(ctrl)=" + Num(2.0 * request.vcc / 3.0) + "\n";
  s += Options(plan) + ".save v(out) v(cap)\n";
  s += ".tran " + Num(plan.max_step) + " " + Num(plan.stop_time) + " 0 " + Num(plan.max_step) +
       " uic\n";
  s += MeasureLines(request, OutputMidLevel(request));
  s += ".end\n";
  return s;
}

}  // namespace t555::sim
