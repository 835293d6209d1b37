; Decimal floating-point arithmetic on 10-byte BCD numbers (being written).
