// Arithmetic, logic, shifts, 16-bit operations, multiply and divide: each row is a short program,
// the state before it and the state after it.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace u8sim::test {
namespace {

// ADDC, SUBC and CMPC clear Z on a non-zero result but never set it, so Z can cover a chain of
// bytes. FF + 00 + carry gives 00 with C=1, and Z ends as 1 only in the row that starts with Z set
// (PSW=C0, not 80). The 16-bit compare rows rely on this: with R0=01 and R2=00 the low CMP clears
// Z, and the equal high bytes must not set it again.
TEST(Arithmetic, ByteAddSubtractCompare) {
    // F: tokens look at single flags, while a PSW token compares the whole byte, so it also shows
    // that MIE and ELEVEL are untouched. The compare rows repeat the register in the after state
    // to prove it isn't written: 03 - 05 sets C, S and H, yet R0 stays 03.
    RunTable({
        {"ADD R0,#1 into the sign bit", {0x1001}, "R0=7F PSW=00", "R0=80 F:C0Z0S1V1H1"},
        {"ADD R0,#1 wraps to zero", {0x1001}, "R0=FF PSW=00", "R0=00 F:C1Z1S0V0H1"},
        {"ADD R1,R2 half carry", {0x8121}, "R1=0F R2=01 PSW=00", "R1=10 F:C0Z0H1V0"},
        {"ADD R0,R0 reads before writing", {0x8001}, "R0=41 PSW=00", "R0=82 F:S1V1C0"},
        {"ADD keeps MIE and ELEVEL", {0x1001}, "R0=00 PSW=09", "R0=01 PSW=09"},
        {"ADDC with carry, Z accumulates", {0x6300}, "R3=FF PSW=C0", "R3=00 F:C1Z1"},
        {"ADDC zero result but Z was clear", {0x6300}, "R3=FF PSW=80", "R3=00 F:C1Z0"},
        {"ADDC register form", {0x8126}, "R1=10 R2=20 PSW=80", "R1=31 F:C0Z0"},
        {"SUB R2,R3 half borrow", {0x8238}, "R2=10 R3=01 PSW=00", "R2=0F F:C0Z0S0V0H1"},
        {"SUB R2,R3 borrow", {0x8238}, "R2=00 R3=01 PSW=00", "R2=FF F:C1S1H1V0"},
        {"SUB R2,R3 signed overflow", {0x8238}, "R2=80 R3=01 PSW=00", "R2=7F F:V1C0S0"},
        {"SUBC with borrow in", {0x8239}, "R2=05 R3=05 PSW=C0", "R2=FF F:C1Z0S1"},
        {"SUBC zero with Z set stays zero", {0x8239}, "R2=05 R3=04 PSW=C0", "R2=00 F:C0Z1"},
        {"SUBC zero with Z clear", {0x8239}, "R2=05 R3=04 PSW=80", "R2=00 F:C0Z0"},
        {"CMP R0,#5 with 3", {0x7005}, "R0=03 PSW=00", "R0=03 F:C1Z0S1V0H1"},
        {"CMP equal", {0x7042}, "R0=42 PSW=00", "R0=42 F:C0Z1S0"},
        {"CMP 16-bit pair, values differ", {0x8027, 0x8135}, "R0=01 R2=00 R1=01 R3=01", "F:Z0C0"},
        {"CMP 16-bit pair, values equal", {0x8027, 0x8135}, "R0=00 R2=00 R1=01 R3=01", "F:Z1C0"},
        {"CMP 16-bit pair, low borrow carries", {0x8027, 0x8135}, "R0=00 R2=01 R1=01 R3=01", "F:Z0C1"},
        {"CMPC immediate", {0x5100}, "R1=00 PSW=C0", "R1=00 F:C1Z0S1"},
        {"NEG 1", {0x805F}, "R0=01 PSW=00", "R0=FF F:C1Z0S1V0H1"},
        {"NEG 0", {0x805F}, "R0=00 PSW=00", "R0=00 F:C0Z1V0H0"},
        {"NEG 0x80 overflows", {0x805F}, "R0=80 PSW=00", "R0=80 F:C1V1H0"},
    });
}

// Several rows start with flags already set, because a kept flag can't be told from a cleared one
// when PSW starts at 00. PSW=14 becoming 54 adds Z and leaves OV and HC alone; PSW=60 becoming 00
// shows that a move clears stale Z and S.
TEST(Arithmetic, ByteLogicAndMoves) {
    RunTable({
        {"MOV R5,#0xFF", {0x05FF}, "PSW=00", "R5=FF F:Z0S1"},
        {"MOV R0,#0 keeps C", {0x0000}, "R0=12 PSW=80", "R0=00 PSW=C0"},
        {"MOV R1,R2", {0x8120}, "R2=7F PSW=60", "R1=7F PSW=00"},
        {"AND to zero keeps C", {0x230F}, "R3=F0 PSW=80", "R3=00 PSW=C0"},
        {"OR R4,R5", {0x8453}, "R4=01 R5=80 PSW=00", "R4=81 F:S1Z0"},
        {"XOR R6,#0xFF", {0x46FF}, "R6=FF PSW=00", "R6=00 F:Z1S0"},
        {"logic leaves OV and HC", {0x2000}, "R0=12 PSW=14", "PSW=54"},
    });
}

// DAA and DAS correct the byte left by the instruction before them, using its C and HC. 19 + 28
// gives 41 with HC set, and DAA adds 6 to reach 47; the second row pins that middle state. 99 + 01
// gives 9A, which adjusts to 00 with C=1. For subtraction, 20 - 01 gives 1F and DAS takes off 6 to
// leave 19.
TEST(Arithmetic, DecimalAdjustAndSignExtend) {
    RunTable({
        {"ADD then DAA, half carry", {0x1028, 0x801F}, "R0=19 PSW=00", "R0=47 F:C0"},
        {"ADD leaves HC for DAA", {0x1028}, "R0=19 PSW=00", "R0=41 F:H1C0"},
        {"ADD then DAA, decimal wrap", {0x1001, 0x801F}, "R0=99 PSW=00", "R0=00 F:C1Z1"},
        {"DAA with nothing to adjust", {0x801F}, "R0=42 PSW=00", "R0=42 F:C0Z0"},
        {"SUB then DAS, half borrow", {0x8018, 0x803F}, "R0=20 R1=01 PSW=00", "R0=19 F:C0"},
        {"SUB then DAS, borrow", {0x8018, 0x803F}, "R0=10 R1=20 PSW=00", "R0=90 F:C1"},
        {"EXTBW ER0 negative", {0x810F}, "R0=80 R1=00 PSW=00", "ER0=FF80 F:S1Z0"},
        {"EXTBW ER0 positive", {0x810F}, "R0=7F R1=55 PSW=00", "ER0=007F F:S0Z0"},
        {"EXTBW ER2 zero", {0x832F}, "R2=00 R3=FF PSW=00", "ER2=0000 F:Z1S0"},
    });
}

// C receives the last bit shifted out and the other flags stay as they were, so 81 shifted left
// under PSW=40 gives 02 with PSW=C0, Z still set. Counts in a register are cut to three bits: 0C
// shifts by 4, and 08 shifts by 0, which leaves even C alone.
TEST(Arithmetic, Shifts) {
    // In the 16-bit shifts the byte that borrows bits goes first, while its neighbour is still
    // unshifted. For 3412 shifted right by 4, R0 becomes 41 by taking the 4 from R1=34, and then
    // R1 becomes 03. The last two rows show that the neighbour wraps round between R15 and R0.
    RunTable({
        {"SLL R0,#1 sets C only", {0x901A}, "R0=81 PSW=40", "R0=02 PSW=C0"},
        {"SRA R0,#1", {0x901E}, "R0=81 PSW=00", "R0=C0 F:C1"},
        {"SRA R1,R2 by 7", {0x812E}, "R1=80 R2=07 PSW=80", "R1=FF F:C0"},
        {"SRL R1,R2 uses the count's low 3 bits", {0x812C}, "R1=F0 R2=0C PSW=80", "R1=0F F:C0"},
        {"SRL carries the last bit out", {0x902C}, "R0=06 PSW=00", "R0=01 F:C1"},
        {"16-bit right shift with SRLC/SRL", {0x904D, 0x914C}, "ER0=3412 PSW=00", "ER0=0341 F:C0"},
        {"16-bit left shift with SLLC/SLL", {0x914B, 0x904A}, "ER0=1234 PSW=00", "ER0=2340 F:C1"},
        {"shift by zero changes nothing", {0x900A}, "R0=81 PSW=80", "R0=81 PSW=80"},
        {"shift register count zero", {0x801A}, "R0=81 R1=08 PSW=00", "R0=81 PSW=00"},
        {"SLLC R0 takes bits from R15", {0x901B}, "R0=01 R15=80 PSW=00", "R0=03 F:C0"},
        {"SRLC R15 takes bits from R0", {0x9F1D}, "R15=02 R0=01 PSW=00", "R15=81 F:C0"},
    });
}

// Word operations take HC from bit 11: 0FFF + 1 sets it, and 1000 - 0001 sets it by borrowing from
// the low 12 bits. Immediates are seven bits and signed, so 7F means -1.
TEST(Arithmetic, WordOperations) {
    // DIV leaves the quotient in the word register and the remainder in the divisor's register:
    // 1234 / 10 gives ER0=0123 and R2=04. A zero divisor gives FFFF, the dividend's low byte as
    // remainder, and C=1. SP drops bit 0, so E000 + 7F ends at E07E.
    RunTable({
        {"MOV ER0,#-1", {0xE07F}, "PSW=00", "ER0=FFFF F:Z0S1"},
        {"MOV ER4,#0", {0xE400}, "ER4=1234 PSW=00", "ER4=0000 F:Z1S0"},
        {"MOV ER6,#63", {0xE63F}, "PSW=00", "ER6=003F"},
        {"ADD ER14,#-2", {0xEEFE}, "ER14=0001 PSW=00", "ER14=FFFF F:C0S1H0"},
        {"ADD ER12,#1 carries out of bit 11", {0xEC81}, "ER12=0FFF PSW=00", "ER12=1000 F:H1C0"},
        {"ADD ER0,ER2 overflow and carry", {0xF026}, "ER0=8000 ER2=8000 PSW=00", "ER0=0000 F:C1Z1V1"},
        {"CMP ER0,ER2 borrows from the low 12 bits",
         {0xF027},
         "ER0=1000 ER2=0001 PSW=00",
         "ER0=1000 F:C0Z0S0V0H1"},
        {"CMP ER0,ER2 below", {0xF027}, "ER0=0001 ER2=0002 PSW=00", "F:C1S1Z0"},
        {"MOV ER2,ER0", {0xF205}, "ER0=8001 PSW=40", "ER2=8001 F:S1Z0"},
        {"ADD SP,#-4", {0xE1FC}, "SP=E000", "SP=DFFC"},
        {"ADD SP,#127 stays even", {0xE17F}, "SP=E000", "SP=E07E"},
        {"MUL ER0,R2", {0xF024}, "R0=12 R2=34 PSW=40", "ER0=03A8 F:Z0"},
        {"MUL by zero", {0xF024}, "R0=12 R2=00 PSW=80", "ER0=0000 PSW=C0"},
        {"MUL ER2,R5", {0xF254}, "R2=FF R5=FF", "ER2=FE01"},
        {"DIV ER0,R2", {0xF029}, "ER0=1234 R2=10 PSW=C0", "ER0=0123 R2=04 F:C0Z0"},
        {"DIV with zero quotient", {0xF029}, "ER0=0005 R2=10 PSW=00", "ER0=0000 R2=05 F:Z1C0"},
        {"DIV by zero", {0xF029}, "ER0=1234 R2=00 PSW=00", "ER0=FFFF R2=34 F:C1Z0"},
    });
}

}  // namespace
}  // namespace u8sim::test
